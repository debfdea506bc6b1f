// drel_util: main, the record loop from the paired input to the three output files.
#include "drel_util.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "File.h"
#include "Filename.h"
#include "Integral.h"
#include "Long.h"
#include "String.h"

namespace {

constexpr wchar_t VAKT_TRUTH_FILE[] = L"vakt_truth.text";
constexpr wchar_t DREL_SCORE_FILE[] = L"drel_score.text";
constexpr wchar_t VAKT_OUTPUT_FILE[] = L"vakt_output.text";
constexpr wchar_t DEF_INPUT_FILE[] = L"vakt_input.text";
constexpr wchar_t OPTION_BLANKS[] = L"blanks";
constexpr int32_t DEF_BLANKS = 0;
constexpr int32_t LINE_LIMIT = 8192;
constexpr wchar_t TIME_FORMAT[] = L"%-0.6f";
constexpr wchar_t DREL_STOP_DELIMITERS[] = L" abcdefghijklmnopqrstuvwxyz\t";
constexpr wchar_t PREMATURE_END[] = L"Premature end of input.\n";
constexpr wchar_t WARN_START[] = L"drel_start<vakt ";
constexpr wchar_t WARN_STOP[] = L"drel_stop>vakt ";
constexpr double WARN_DISTANCE = 1.0;
constexpr wchar_t PHONE_FILE_SUFFIX[] = L"-tq41-a-drel-phone.text";
constexpr wchar_t PHONE_FILE_NOT_FOUND[] = L" !!!Phone File not found!!!\n\n";
constexpr wchar_t PHONES_NOT_FOUND[] = L" !!!Phones not found!!!";
constexpr wchar_t ELLIPSIS[] = L"...";
constexpr wchar_t TWO_BLANKS[] = L"  ";
constexpr wchar_t BLANK[] = L" ";
constexpr wchar_t DIR_SEPARATOR = L'/';
constexpr wchar_t ID_OPEN[] = L" (";
constexpr wchar_t ID_CLOSE = L')';
constexpr wchar_t NEWLINE = L'\n';
constexpr wchar_t RECORD_END[] = L"\n\n";

// Pieces of the phone file name: the DREL identifier's characters from
// position 2 give two directory levels, the VAKT identifier's first seven
// the conversation.
constexpr int32_t DIR_OFFSET = 2;
constexpr int32_t DIR_LEVEL_1 = 2;
constexpr int32_t DIR_LEVEL_2 = 4;
constexpr int32_t CONVERSATION_LENGTH = 7;

// The root of the phone files; only this part of their names is expanded.
const String& swbFilePrefix() {
  static const String prefix(L"$SWB/data/raw/conv/");
  return prefix;
}

// One segment line: the identifier, the two time tokens as typed, their
// values and the words.
struct Segment {
  String id;
  String start_token;
  String stop_token;
  String words;
  double start = 0.0;
  double stop = 0.0;

  // Splits a line whose stop token ends at any of the delimiters (null: the
  // blank); the words begin where the stop token ended. Returns that position;
  // the words are taken only when asked for.
  int32_t split(const SysString& line, const SysString* stop_delimiters, bool take_words = true) {
    int32_t pos = 0;
    line.tokenize(id, pos);
    line.tokenize(start_token, pos);
    if (stop_delimiters == nullptr) {
      line.tokenize(stop_token, pos);
    } else {
      line.tokenize(stop_token, pos, *stop_delimiters);
    }
    if (take_words) line.substr(words, pos, -1);
    start_token.get(start);
    stop_token.get(stop);
    return pos;
  }
};

// Moves a DREL time that lies beyond the VAKT time to it; a distance above
// 1.0 is reported with both identifiers and both tokens as typed.
void moveTo(double& drel_time, double vakt_time, const wchar_t* warning, const Segment& vakt,
            const Segment& drel, const String& vakt_token, const String& drel_token) {
  if (std::fabs(drel_time - vakt_time) > WARN_DISTANCE) {
    String line(warning);
    for (const String* piece : {&vakt.id, &drel.id, &vakt_token}) {
      line.concat(*piece);
      line.concat(BLANK);
    }
    line.concat(drel_token);
    Console::put(line);
  }
  drel_time = vakt_time;
}

// Writes a time as TIME_FORMAT writes it, then a blank, into out; returns the
// characters written (TIME_BUFFER_SIZE at most), or -1 when the C library
// could not format the time.
int32_t timeChars(double value, wchar_t* out) {
  char bytes[drel::TIME_BUFFER_SIZE];
  const int32_t n = drel::formatTime(value, bytes);
  for (int32_t i = 0; i < n; i++) out[i] = static_cast<unsigned char>(bytes[i]);
  if (n >= 0) out[n] = L' ';
  return n < 0 ? -1 : n + 1;
}

// Appends an identifier, both times and the words, blank-separated.
void appendLine(String& text, const SysString& id, double start, double stop,
                const SysString& words) {
  text.concat(id);
  // The blank, both times and their blanks go in as one text.
  wchar_t chars[2 * drel::TIME_BUFFER_SIZE + 2];
  chars[0] = L' ';
  const int32_t a = timeChars(start, chars + 1);
  const int32_t b = a < 0 ? -1 : timeChars(stop, chars + 1 + a);
  if (b >= 0) {
    chars[1 + a + b] = L'\0';
    text.concat(chars);
  } else {
    text.concat(BLANK);
    text.concat(start, TIME_FORMAT);
    text.concat(BLANK);
    text.concat(stop, TIME_FORMAT);
    text.concat(BLANK);
  }
  text.concat(words);
}

// The texts a scoring line is made in, kept from record to record: `line`
// has room for the longest line the input can give, so it never grows.
struct ScoreScratch {
  String text;
  String line;
  ScoreScratch() { line.setCapacity(2 * LINE_LIMIT); }
};

// Cleans a copy of the words and writes it with the identifier.
void writeScore(File& file, const Segment& segment, bool (*clean)(String&), bool lower,
                ScoreScratch& scratch) {
  String& text = scratch.text;
  text.assign(segment.words);
  if (lower) text.toLower();
  clean(text);
  String& line = scratch.line;
  line.assign(text);
  line.concat(ID_OPEN);
  line.concat(segment.id);
  line.concat(ID_CLOSE);
  line.concat(NEWLINE);
  file.put(line);
}

// One line of a phone file as the scan reads it: the whole line, its
// identifier and times, and where its words begin.
struct PhoneLine {
  String line;
  String id;
  double start = 0.0;
  double stop = 0.0;
  // The greatest stop of this line and all before it (NaN stops left out):
  // no line before the first whose reach attains a time stops at or after it.
  double reach = 0.0;
  int32_t words_at = 0;
  // The words as a record shows them, made when first asked for.
  String words;
  bool cleaned = false;
};

// The lines of the last phone file opened, read once for all the records of
// its conversation that follow one another. A file that cannot be opened is
// never kept, so each of its records tries (and reports) again.
class PhoneFile {
 public:
  // The lines of the file named by the prefix and rest; empty and false when
  // it does not open.
  bool lines(const String& rest, std::span<PhoneLine>& lines) {
    if (!valid_d || !rest.eq(rest_d)) valid_d = read(rest);
    lines = std::span<PhoneLine>(lines_d.data(), valid_d ? count_d : 0);
    return valid_d;
  }

 private:
  String rest_d;
  bool valid_d = false;
  // The lines read, the first count_d of lines_d; the others keep their
  // buffers for the next file.
  std::vector<PhoneLine> lines_d;
  size_t count_d = 0;

  bool read(const String& rest) {
    count_d = 0;
    File phones;
    if (!phones.openLiteral(swbFilePrefix(), rest, File::READ_ONLY, File::TEXT)) return false;
    Segment phone;
    double reach = -std::numeric_limits<double>::infinity();
    for (;; count_d++) {
      if (count_d == lines_d.size()) lines_d.emplace_back();
      PhoneLine& entry = lines_d[count_d];
      if (!phones.get(entry.line, LINE_LIMIT)) break;
      entry.words_at = phone.split(entry.line, nullptr, false);
      entry.id.swap(phone.id);
      entry.start = phone.start;
      entry.stop = phone.stop;
      if (phone.stop > reach) reach = phone.stop;
      entry.reach = reach;
      entry.cleaned = false;
    }
    phones.close();
    rest_d.assign(rest);
    return true;
  }
};

// The texts of a lookup, kept from record to record with their buffers.
struct PhoneScratch {
  String rest;
  String piece;
  String words;
};

// Appends the first phone line that overlaps the VAKT segment (or the
// not-found marker) and the record's end.
void appendPhones(String& record, const Segment& vakt, const Segment& drel, PhoneFile& cache,
                  PhoneScratch& scratch) {
  String& rest = scratch.rest;
  String& piece = scratch.piece;
  String& words = scratch.words;
  rest.clear(Integral::RESET);
  drel.id.substr(piece, DIR_OFFSET, DIR_LEVEL_1);
  rest.concat(piece);
  rest.concat(DIR_SEPARATOR);
  drel.id.substr(piece, DIR_OFFSET, DIR_LEVEL_2);
  rest.concat(piece);
  rest.concat(DIR_SEPARATOR);
  vakt.id.substr(piece, 0, CONVERSATION_LENGTH);
  rest.concat(piece);
  rest.concat(PHONE_FILE_SUFFIX);

  std::span<PhoneLine> lines;
  if (!cache.lines(rest, lines)) {
    record.concat(swbFilePrefix());
    record.concat(rest);
    record.concat(PHONE_FILE_NOT_FOUND);
    return;
  }

  // The lines before the first that reaches the segment's start all stop
  // before it.
  auto first = std::partition_point(lines.begin(), lines.end(), [&vakt](const PhoneLine& phone) {
    return phone.reach < vakt.start;
  });
  bool found = false;
  for (PhoneLine& phone : std::span<PhoneLine>(first, lines.end())) {
    if (phone.start <= vakt.stop && phone.stop >= vakt.start) {
      found = true;
      if (!phone.cleaned) {
        static const String ellipsis(ELLIPSIS);
        static const String two_blanks(TWO_BLANKS);
        static const String blank(BLANK);
        phone.line.substr(phone.words, phone.words_at, -1);
        phone.words.replaceAll(ellipsis, String::getEmptyString());
        phone.words.replaceAll(two_blanks, blank);
        phone.words.trim();
        phone.cleaned = true;
      }
      words.assign(phone.words);
      words.concat(ID_OPEN);
      words.concat(drel.id);
      words.concat(ID_CLOSE);
      appendLine(record, phone.id, phone.start < vakt.start ? vakt.start : phone.start,
                 phone.stop > vakt.stop ? vakt.stop : phone.stop, words);
      break;
    }
  }
  if (!found) {
    record.concat(swbFilePrefix());
    record.concat(rest);
    record.concat(PHONES_NOT_FOUND);
  }
  record.concat(RECORD_END);
}

}  // namespace

int main(int argc, char** argv) {
  File vakt_truth;
  File drel_score;
  vakt_truth.open(VAKT_TRUTH_FILE, File::WRITE_ONLY, File::TEXT);
  drel_score.open(DREL_SCORE_FILE, File::WRITE_ONLY, File::TEXT);

  CommandLine cmdl;
  Long blanks(0);
  cmdl.addOptionParam(blanks, String(OPTION_BLANKS), DEF_BLANKS);
  cmdl.parse(argc, const_cast<const char**>(argv));

  Filename input_name(DEF_INPUT_FILE);
  if (cmdl.numArguments() > 0) {
    String argument;
    cmdl.getArgument(argument, 0);
    if (argument.length() > 0) input_name.assign(argument);
  }
  File input;
  input.open(input_name, File::READ_ONLY, File::TEXT);

  const String drel_stop_delimiters(DREL_STOP_DELIMITERS);
  drel::RecordStore records;
  String vakt_line;
  String drel_line;
  String skipped;
  String record;
  ScoreScratch score;
  Segment vakt;
  Segment drel;
  PhoneFile phone_file;
  PhoneScratch phone_scratch;

  while (input.get(vakt_line, LINE_LIMIT)) {
    if (!input.get(drel_line, LINE_LIMIT)) {
      Console::put(PREMATURE_END);
      drel_line.clear(Integral::RESET);
    }
    vakt.split(vakt_line, nullptr);
    drel.split(drel_line, &drel_stop_delimiters);
    vakt.words.trim();
    drel.words.trim();

    if (drel.start < vakt.start) {
      moveTo(drel.start, vakt.start, WARN_START, vakt, drel, vakt.start_token, drel.start_token);
    }
    if (drel.stop > vakt.stop) {
      moveTo(drel.stop, vakt.stop, WARN_STOP, vakt, drel, vakt.stop_token, drel.stop_token);
    }

    for (int32_t i = 0; i < static_cast<int32_t>(blanks); i++) input.get(skipped, LINE_LIMIT);

    record.clear(Integral::RESET);
    appendLine(record, vakt.id, vakt.start, vakt.stop, vakt.words);
    record.concat(NEWLINE);
    appendLine(record, drel.id, drel.start, drel.stop, drel.words);
    record.concat(NEWLINE);

    writeScore(vakt_truth, vakt, clean_vakt, false, score);
    writeScore(drel_score, drel, clean_drel, true, score);

    appendPhones(record, vakt, drel, phone_file, phone_scratch);
    records.add(record);
  }

  input.close();
  records.sort();
  File output;
  output.open(VAKT_OUTPUT_FILE, File::WRITE_ONLY, File::TEXT);
  records.write(output);
  output.close();
  vakt_truth.close();
  drel_score.close();

  Integral::exit();
  return 0;
}
