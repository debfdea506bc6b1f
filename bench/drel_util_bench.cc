// drel_util: the whole tool on generated records over 200 conversations with
// their phone files, against a plain C++ reading of the same files (every
// line read once), at 10,000 to 100,000 records.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CONVERSATIONS = 200;
// Each conversation lasts 600 s and its phone file has a line per 2 s.
constexpr double CONVERSATION_SECONDS = 600.0;
constexpr int PHONE_LINES = 300;

const char* const VAKT_WORDS[] = {
    "okay [noise] so uh-huh we were talking about {um} gardening",
    "yeah i [laughter-love] it when the tomatoes come in",
    "what kind of [vocalized-noise] car do you drive these days",
    "mm-hmm a small one but it gets good mileage_1 you know",
};
const char* const DREL_WORDS[] = {
    "okay [breath] so uh-huh we were talking about um gardening",
    "Yeah I love it when the tomatoes come in [laughter]",
    "what kind of car do you drive these days?",
    "mm-hmm a small one (but) it gets good mileage you know [lipsmack]",
};

// The generated files of one size, made once per run and removed at exit.
struct Corpus {
  std::string dir;
  std::string input;
  std::vector<std::string> phone_files;

  explicit Corpus(int records) {
    char tmpl[] = "/tmp/drel_util_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    input = dir + "/vakt_input.text";
    std::ofstream in(input);
    const int per_conversation = records / CONVERSATIONS;
    char line[256];
    for (int c = 0; c < CONVERSATIONS; c++) {
      const int number = 2000 + c;
      std::string folder = dir + "/corpus/data/raw/conv/" + std::to_string(number / 100) + "/" +
                           std::to_string(number);
      std::filesystem::create_directories(folder);
      std::string phones = folder + "/sw0" + std::to_string(number) + "-tq41-a-drel-phone.text";
      phone_files.push_back(phones);
      std::ofstream out(phones);
      const double step = CONVERSATION_SECONDS / PHONE_LINES;
      for (int p = 0; p < PHONE_LINES; p++) {
        snprintf(line, sizeof(line), "sw%dA-p%04d %.2f %.2f ow k ey ... s ow  ah hh ah\n", number,
                 p, p * step, (p + 1) * step);
        out << line;
      }
      const double length = CONVERSATION_SECONDS / per_conversation;
      for (int r = 0; r < per_conversation; r++) {
        const double start = r * length;
        const double stop = start + length * 0.9;
        const int k = (c + r) % 4;
        // Every 100th record lies far enough outside to be reported.
        const double early = r % 100 == 99 ? 1.5 : 0.25;
        snprintf(line, sizeof(line), "sw0%d-A_%05d %.2f %.2f %s\n", number, r, start, stop,
                 VAKT_WORDS[k]);
        in << line;
        snprintf(line, sizeof(line), "sw%dA-%05d %.2f %.2f%s\n", number, r, start - early,
                 stop + 0.1, DREL_WORDS[k]);
        in << line;
      }
    }
  }
  ~Corpus() { std::filesystem::remove_all(dir); }
};

const Corpus& corpus(int records) {
  static std::map<int, Corpus> made;
  auto it = made.find(records);
  if (it == made.end()) it = made.try_emplace(records, records).first;
  return it->second;
}

// Runs the tool in a fresh directory of the corpus; its console goes to
// /dev/null.
void runTool(const Corpus& c) {
  const std::string work = c.dir + "/run";
  std::filesystem::remove_all(work);
  std::filesystem::create_directory(work);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(99);
    setenv("SWB", (c.dir + "/corpus").c_str(), 1);
    if (!freopen("/dev/null", "w", stdout)) _exit(98);
    const std::string input = c.input;
    execl(DREL_UTIL_PATH, "drel_util", input.c_str(), static_cast<char*>(nullptr));
    _exit(97);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// 10,000 to 100,000 records, wall-clock milliseconds.
void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_DrelUtil(benchmark::State& state) {
  const Corpus& c = corpus(static_cast<int>(state.range(0)));
  for (auto _ : state) runTool(c);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrelUtil)->Apply(sizes)->Iterations(3);

// Every line of the input and phone files read once with std::getline.
size_t readAll(const Corpus& c) {
  size_t bytes = 0;
  std::string line;
  std::ifstream in(c.input);
  while (std::getline(in, line)) bytes += line.size();
  for (const std::string& name : c.phone_files) {
    std::ifstream phones(name);
    while (std::getline(phones, line)) bytes += line.size();
  }
  return bytes;
}

void BM_PlainRead(benchmark::State& state) {
  const Corpus& c = corpus(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(readAll(c));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainRead)->Apply(sizes);

// The floor of the tool's own input and output: the plain reading, then the
// three files the tool wrote (read beforehand) written again with stdio into
// a fresh directory.
void BM_PlainReadAndWrite(benchmark::State& state) {
  const Corpus& c = corpus(static_cast<int>(state.range(0)));
  runTool(c);
  const std::string work = c.dir + "/run";
  std::vector<std::pair<std::string, std::string>> outputs;
  for (const char* name : {"vakt_truth.text", "drel_score.text", "vakt_output.text"}) {
    std::ifstream in(work + "/" + name, std::ios::binary);
    outputs.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  const std::string copy = c.dir + "/copy";
  for (auto _ : state) {
    std::filesystem::remove_all(copy);
    std::filesystem::create_directory(copy);
    benchmark::DoNotOptimize(readAll(c));
    for (const auto& [name, bytes] : outputs) {
      FILE* out = fopen((copy + "/" + name).c_str(), "w");
      if (out == nullptr || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::abort();
      }
      fclose(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainReadAndWrite)->Apply(sizes);

}  // namespace
