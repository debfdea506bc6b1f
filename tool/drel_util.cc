// drel_util: main, the record loop from the paired input to the three output files.
#include "drel_util.h"

#include <cmath>

#include "CommandLine.h"
#include "Console.h"
#include "DstrBase.h"
#include "Integral.h"
#include "Long.h"
#include "Vector.h"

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
constexpr wchar_t BLANK = L' ';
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

// One line of segment or phone text: the identifier, the two time tokens as
// typed, their values and the words.
struct Segment {
  String id;
  String start_token;
  String stop_token;
  String words;
  double start = 0.0;
  double stop = 0.0;

  // Takes the identifier and both times; the stop token ends at any of the
  // delimiters (null: the blank). Returns where the words begin.
  int32_t splitTimes(const SysString& line, const SysString* stop_delimiters) {
    int32_t pos = 0;
    line.tokenize(id, pos);
    line.tokenize(start_token, pos);
    if (stop_delimiters == nullptr) {
      line.tokenize(stop_token, pos);
    } else {
      line.tokenize(stop_token, pos, *stop_delimiters);
    }
    start_token.get(start);
    stop_token.get(stop);
    return pos;
  }

  // Takes all four fields, the words without white space around them.
  void split(const SysString& line, const SysString* stop_delimiters) {
    line.substr(words, splitTimes(line, stop_delimiters), -1);
    words.trim();
  }

  // Whether the times overlap the segment's (touching counts).
  bool overlaps(const Segment& segment) const {
    return start <= segment.stop && stop >= segment.start;
  }
};

// Prints the warning of a DREL time moved to the VAKT time: both identifiers
// and both tokens as typed.
void warnMoved(const wchar_t* warning, const Segment& vakt, const Segment& drel,
               const String& vakt_token, const String& drel_token) {
  String line(warning);
  for (const String* piece : {&vakt.id, &drel.id, &vakt_token}) {
    line.concat(*piece);
    line.concat(BLANK);
  }
  line.concat(drel_token);
  Console::put(line);
}

// Moves a DREL time that lies beyond the VAKT time to it; one that lay more
// than 1.0 away is reported first.
void clampDrelTime(double& drel_time, double vakt_time, const wchar_t* warning, const Segment& vakt,
                   const Segment& drel, const String& vakt_token, const String& drel_token) {
  if (std::fabs(drel_time - vakt_time) > WARN_DISTANCE) {
    warnMoved(warning, vakt, drel, vakt_token, drel_token);
  }
  drel_time = vakt_time;
}

// A DREL start before the VAKT start and a stop after the VAKT stop move to
// them.
void clampDrelTimes(const Segment& vakt, Segment& drel) {
  if (drel.start < vakt.start) {
    clampDrelTime(drel.start, vakt.start, WARN_START, vakt, drel, vakt.start_token,
                  drel.start_token);
  }
  if (drel.stop > vakt.stop) {
    clampDrelTime(drel.stop, vakt.stop, WARN_STOP, vakt, drel, vakt.stop_token, drel.stop_token);
  }
}

// Appends an identifier, both times and the words, blank-separated.
void appendLine(String& text, const SysString& id, double start, double stop,
                const SysString& words) {
  text.concat(id);
  text.concat(BLANK);
  text.concat(start, TIME_FORMAT);
  text.concat(BLANK);
  text.concat(stop, TIME_FORMAT);
  text.concat(BLANK);
  text.concat(words);
}

// Appends " (", the identifier and ")".
void appendId(String& text, const SysString& id) {
  text.concat(ID_OPEN);
  text.concat(id);
  text.concat(ID_CLOSE);
}

// Writes a cleaned copy of the words with the identifier to a scoring file.
void writeScore(File& file, const Segment& segment, bool (*clean)(String&), bool lower) {
  String text(segment.words);
  if (lower) text.toLower();
  clean(text);
  appendId(text, segment.id);
  text.concat(NEWLINE);
  file.put(text);
}

// The phone file's name after the prefix: two levels of directories from the
// DREL identifier, then the conversation of the VAKT identifier.
void phoneFileRest(String& rest, const Segment& vakt, const Segment& drel) {
  String piece;
  drel.id.substr(piece, DIR_OFFSET, DIR_LEVEL_1);
  rest.concat(piece);
  rest.concat(DIR_SEPARATOR);
  drel.id.substr(piece, DIR_OFFSET, DIR_LEVEL_2);
  rest.concat(piece);
  rest.concat(DIR_SEPARATOR);
  vakt.id.substr(piece, 0, CONVERSATION_LENGTH);
  rest.concat(piece);
  rest.concat(PHONE_FILE_SUFFIX);
}

// Reads the phone file from its current line to the first line that
// overlaps the VAKT segment and takes it apart; false when none does.
bool findPhoneLine(File& phones, const Segment& vakt, Segment& phone) {
  String line;
  while (phones.get(line, LINE_LIMIT)) {
    const int32_t words_at = phone.splitTimes(line, nullptr);
    if (phone.overlaps(vakt)) {
      line.substr(phone.words, words_at, -1);
      return true;
    }
  }
  return false;
}

// Appends the phone line cut to the VAKT segment, its words cleaned and the
// DREL identifier after them.
void appendPhoneLine(String& record, Segment& phone, const Segment& vakt, const Segment& drel) {
  static const String ellipsis(ELLIPSIS);
  static const String two_blanks(TWO_BLANKS);
  static const String blank(L" ");
  if (phone.start < vakt.start) phone.start = vakt.start;
  if (phone.stop > vakt.stop) phone.stop = vakt.stop;
  phone.words.replaceAll(ellipsis, String::getEmptyString());
  phone.words.replaceAll(two_blanks, blank);
  phone.words.trim();
  appendId(phone.words, drel.id);
  appendLine(record, phone.id, phone.start, phone.stop, phone.words);
}

// Appends the phone file's name and a marker.
void appendNotFound(String& record, const String& rest, const wchar_t* marker) {
  record.concat(swbFilePrefix());
  record.concat(rest);
  record.concat(marker);
}

// Appends the first phone line that overlaps the VAKT segment, or a marker
// when the file does not open or holds none, and the record's end.
void appendPhones(String& record, const Segment& vakt, const Segment& drel) {
  String rest;
  phoneFileRest(rest, vakt, drel);
  File phones;
  if (!phones.openLiteral(swbFilePrefix(), rest, File::READ_ONLY, File::TEXT)) {
    appendNotFound(record, rest, PHONE_FILE_NOT_FOUND);
    return;
  }
  Segment phone;
  if (findPhoneLine(phones, vakt, phone)) {
    appendPhoneLine(record, phone, vakt, drel);
  } else {
    appendNotFound(record, rest, PHONES_NOT_FOUND);
  }
  record.concat(RECORD_END);
  phones.close();
}

// The record texts, one element per record in input order.
class RecordList {
 public:
  // Adds a copy of the text. A full vector first doubles its capacity, so
  // that growing by one element at a time costs linear time.
  void add(const String& text) {
    if (count_d == texts_d.getCapacity()) texts_d.setCapacity(count_d == 0 ? 1 : 2 * count_d, true);
    texts_d.setLength(count_d + 1, true);
    texts_d(count_d).assign(text);
    count_d++;
  }

  // Ascending by character code, a text that is a prefix of another first.
  void sort() { texts_d.sort(Integral::ASCENDING, DstrBase::RAND_QUICK); }

  // Writes the texts one after another, nothing between them.
  void write(File& file) {
    for (int32_t i = 0; i < count_d; i++) file.put(texts_d(i));
  }

 private:
  Vector<String> texts_d;
  int32_t count_d = 0;
};

// Replaces the default input name by the first argument, when there is one
// that is not empty.
void takeInputName(const CommandLine& cmdl, Filename& name) {
  if (cmdl.numArguments() == 0) return;
  String argument;
  cmdl.getArgument(argument, 0);
  if (argument.length() > 0) name.assign(argument);
}

// Reads and drops the given number of lines.
void skipLines(File& input, int32_t count) {
  String skipped;
  for (int32_t i = 0; i < count; i++) input.get(skipped, LINE_LIMIT);
}

// The record text of two clamped segments and their phone line; the
// scoring lines are written on the way.
void processRecord(const Segment& vakt, const Segment& drel, File& vakt_truth, File& drel_score,
                   RecordList& records) {
  String record;
  appendLine(record, vakt.id, vakt.start, vakt.stop, vakt.words);
  record.concat(NEWLINE);
  appendLine(record, drel.id, drel.start, drel.stop, drel.words);
  record.concat(NEWLINE);
  writeScore(vakt_truth, vakt, clean_vakt, false);
  writeScore(drel_score, drel, clean_drel, true);
  appendPhones(record, vakt, drel);
  records.add(record);
}

// Reads the records of the input to its end; after each record, `blanks`
// lines are skipped. A missing DREL line is an empty one.
void readRecords(File& input, int32_t blanks, File& vakt_truth, File& drel_score,
                 RecordList& records) {
  const String drel_stop_delimiters(DREL_STOP_DELIMITERS);
  String vakt_line;
  String drel_line;
  Segment vakt;
  Segment drel;
  while (input.get(vakt_line, LINE_LIMIT)) {
    if (!input.get(drel_line, LINE_LIMIT)) Console::put(PREMATURE_END);
    vakt.split(vakt_line, nullptr);
    drel.split(drel_line, &drel_stop_delimiters);
    clampDrelTimes(vakt, drel);
    skipLines(input, blanks);
    processRecord(vakt, drel, vakt_truth, drel_score, records);
  }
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
  takeInputName(cmdl, input_name);
  File input;
  input.open(input_name, File::READ_ONLY, File::TEXT);
  RecordList records;
  readRecords(input, static_cast<int32_t>(blanks), vakt_truth, drel_score, records);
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
