// drel_util: the whole tool on generated records over 200 conversations with
// their phone files, beside a plain C++ program doing the same file work, at
// 10,000 to 100,000 records.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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
BENCHMARK(BM_DrelUtil)->Apply(sizes);

// The tool's file work in plain C++ and nothing else: the record pairs read
// with fgets; for each record its phone file opened, read to the first line
// whose times overlap the VAKT segment and closed; the three files' volume
// written (the two input lines to the scoring files as they come, the
// record's three lines to the output file at the end).
class Baseline {
 public:
  explicit Baseline(const Corpus& c) : corpus_(c), root_(c.dir + "/corpus/data/raw/conv/") {}

  void run(const std::string& work) {
    FILE* in = fopen(corpus_.input.c_str(), "r");
    FILE* truth = fopen((work + "/vakt_truth.text").c_str(), "w");
    FILE* score = fopen((work + "/drel_score.text").c_str(), "w");
    if (in == nullptr || truth == nullptr || score == nullptr) std::abort();
    std::string records;
    while (fgets(vakt_, LIMIT, in) != nullptr && fgets(drel_, LIMIT, in) != nullptr) {
      fputs(vakt_, truth);
      fputs(drel_, score);
      records.append(vakt_).append(drel_);
      records.append(findPhoneLine() ? line_ : "!!!Phones not found!!!\n").append("\n");
    }
    FILE* out = fopen((work + "/vakt_output.text").c_str(), "w");
    if (out == nullptr) std::abort();
    fwrite(records.data(), 1, records.size(), out);
    for (FILE* f : {in, truth, score, out}) fclose(f);
  }

 private:
  static constexpr int LIMIT = 8192;
  const Corpus& corpus_;
  const std::string root_;
  char vakt_[LIMIT];
  char drel_[LIMIT];
  char line_[LIMIT];

  // The identifier's end; the times after it, 0.0 where none is written.
  static const char* times(const char* text, double& start, double& stop) {
    while (*text == ' ') text++;
    while (*text != ' ' && *text != '\0') text++;
    char* end = nullptr;
    start = strtod(text, &end);
    stop = strtod(end, &end);
    return end;
  }

  bool findPhoneLine() {
    double start = 0.0;
    double stop = 0.0;
    times(vakt_, start, stop);
    const std::string drel(drel_, strcspn(drel_, " "));
    const std::string path = root_ + drel.substr(2, 2) + "/" + drel.substr(2, 4) + "/" +
                             std::string(vakt_, 7) + "-tq41-a-drel-phone.text";
    FILE* phones = fopen(path.c_str(), "r");
    if (phones == nullptr) std::abort();
    bool found = false;
    while (!found && fgets(line_, LIMIT, phones) != nullptr) {
      double phone_start = 0.0;
      double phone_stop = 0.0;
      times(line_, phone_start, phone_stop);
      found = phone_start <= stop && phone_stop >= start;
    }
    fclose(phones);
    return found;
  }
};

void BM_Baseline(benchmark::State& state) {
  const Corpus& c = corpus(static_cast<int>(state.range(0)));
  const std::string work = c.dir + "/baseline";
  std::filesystem::remove_all(work);
  std::filesystem::create_directory(work);
  Baseline baseline(c);
  for (auto _ : state) baseline.run(work);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Baseline)->Apply(sizes);

}  // namespace
