// Error: the table of messages, the report line and the fatal end.
#include "Error.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "TestHelpers.h"

namespace {

// Every code with its message, block by block, as one text:
// code "message"; code "message"; ...
constexpr const char* kTable = R"TABLE(
0 "No such file or directory"; 1 "I/O Error"; 2 "Permission denied"; 3 "File seek Error"; 4 "Attempt to write to a closed file"; 5 "Attempt to read from a closed file"; 6 "File write Error"; 7 "File read Error"; 8 "Attempt to modify a read only file"; 11 "Cannot lock a read only file"; 12 "Cannot acquire file lock"; 13 "Cannot unlock file"; 14 "File already open"; 15 "Error expanding filename"; 21 "Undefined environmental variable"; 24 "System call error"; 25 "General diagnostic program failure"; 41 "Error modifying internal data structure"; 45 "This constructor should not be called"; 50 "Error cleaning up in destructor"; 51 "Unknown clear mode"; 52 "Invalid argument"; 53 "Error releasing resources"; 54 "Memory corrupt"; 55 "No memory available"; 56 "Memory buffer overflow"; 57 "Allocated a static class"; 58 "Template function does not generalize to datatype"; 59 "Enumeration value out of range"; 60 "Illegal NULL pointer passed as argument to method"; 61 "Internal stack exceeded"; 62 "This cast overflows the target data type"; 65 "Out of bounds"; 66 "Feature not implemented yet"; 75 "Object allocation mode is incompatible with method called"; 80 "Virtual pointer not set"; 500 "Parameter file not specified"; 501 "No input files specified"
1000 "File class general error"; 1001 "Deleting File object without closing file"; 1002 "File is not open"; 1003 "Attempt to reopen a file"; 1004 "Could not close file"; 1005 "Could not flush file"; 1006 "Could not truncate file"; 1007 "Impossible wrap & indention settings, clearing"; 1008 "Cannot decode binary mode"
1100 "SysChar class general error"; 1101 "Characters are not ascii"; 1102 "Multi-bit UTF8 character encountered, not yet supported"; 1103 "Multi-bit UTF16 character encountered, not yet supported"; 1104 "Unknown encoding"
1200 "MemoryManager class general error"; 1201 "Attempt to delete non-allocated pointer"; 1202 "Memory not deleted"
1300 "SysString class general error"
1400 "Console class general error"; 1401 "Too many open consoles"
1500 "Integral class general error"
1600 "Checksum class general error"; 1601 "Polynomial specification is incorrect"
1700 "SysHeap class general error"; 1701 "Heap is empty"; 1702 "Attempt to extract pointer which is not on heap"
1800 "Error class general error"
1900 "Random class general error"
10000 "Sof class general error"; 10001 "Not an Sof file"; 10002 "Object not found"; 10003 "Tag not found"; 10011 "Error updating Sof headers"; 10012 "Error updating Sof file structure"; 10015 "Error closing file"; 10020 "Out of object's range"; 10021 "No current position set"; 10042 "IEEE floating point standard not supported on architecture"; 10043 "Error reading Sof header"; 10044 "File type mismatch"; 10045 "Invalid data in Sof file structure"; 10051 "Error writing ASCII label to Sof file"; 10061 "Too many implicitly tagged objects in file"; 10062 "Attempt to use a reserved Sof tag"; 10063 "No implicitly numbered tags allowed in binary files"; 10070 "Attempting regular i/o in partial mode"; 10071 "Attempting a resize while not in partial mode"
10100 "SofList class general error"; 10102 "Symbol error"; 10104 "Copy Error"; 10105 "Delete Error"; 10106 "Could not add to index"; 10107 "Object already in index"; 10108 "Current node not set"
10200 "SofSymbolTable class general error"; 10201 "Could not add to symbol table"; 10202 "Name not found in symbol table"; 10203 "Transform vector not defined"; 10204 "Symbol index out of range"
10300 "SofParser class general error"; 10301 "Insufficient memory for parse"; 10302 "Attempt to parse empty object"; 10303 "Error parsing statement"; 10304 "Error parsing lvalue"; 10305 "Error parsing rvalue"; 10306 "Offset out of range"
10400 "NameMap class general error"; 10401 "Integer out of range"; 10402 "Name not found"; 10403 "Checksum error"
20000 "MScalar<> class general error"; 20100 "Boolean class general error"; 20200 "Byte class general error"; 20300 "Char class general error"; 20400 "Ushort class general error"; 20500 "Ulong class general error"; 20600 "Ullong class general error"; 20700 "Short class general error"; 20800 "Long class general error"; 20900 "Llong class general error"; 21000 "Float class general error"; 21100 "Double class general error"; 21200 "String class general error"; 21300 "ComplexFloat class general error"; 21400 "ComplexDouble class general error"; 21500 "ComplexLong class general error"; 21600 "MComplexScalar class general error"
22000 "MVector<> class general error"; 22001 "invalid length for operation"; 22100 "VectorByte class general error"; 22200 "VectorUshort class general error"; 22300 "VectorUlong class general error"; 22400 "VectorUllong class general error"; 22500 "VectorShort class general error"; 22600 "VectorLong class general error"; 22700 "VectorLlong class general error"; 22800 "VectorFloat class general error"; 22900 "VectorDouble class general error"; 23000 "VectorComplexFloat class general error"; 23100 "VectorComplexDouble class general error"; 23200 "VectorComplexLong class general error"
24000 "MMatrix class general error"; 24001 "Invalid operation for matrix type"; 24002 "Invalid matrix dimension"; 24003 "Invalid type specified"; 24004 "Matrix is a singular matrix"; 24005 "Matrix is not a positive definite matrix"; 24100 "MatrixByte class general error"; 24200 "MatrixUshort class general error"; 24300 "MatrixUlong class general error"; 24400 "MatrixUllong class general error"; 24500 "MatrixShort class general error"; 24600 "MatrixLong class general error"; 24700 "MatrixLlong class general error"; 24800 "MatrixFloat class general error"; 24900 "MatrixDouble class general error"; 25000 "MatrixComplexFloat class general error"; 25100 "MatrixComplexDouble class general error"; 25200 "MatrixComplexLong class general error"
40000 "Node class general error"; 40001 "Attempt to use a NULL object"; 40100 "SingleLinkedNode class general error"; 40200 "DoubleLinkedNode class general error"; 40300 "SingleLinkedList class general error"; 40400 "DoubleLinkedList class general error"; 40500 "Stack class general error"; 40501 "Illegal operation attempted on empty stack"; 40600 "Queue class general error"; 40601 "Illegal operation attempted on empty queue"; 40700 "HashNode class general error"; 40800 "HashTable class general error"; 40900 "Vector class general error"; 40901 "Vector class write error"; 41000 "GraphArc class general error"; 41100 "GraphVertex class general error"; 41101 "The item or the subgraph must be set prior to this operation"; 41102 "No parent graph is attached to this vertex"; 41200 "Graph class general error"; 41201 "Arc creates an epsilon cycle in the graph"; 41202 "Attempt to add arc connecting to a vertex in another graph"; 41300 "Tree class general error"; 41600 "CircularBuffer class general error"; 41610 "Adding to a full buffer"; 41800 "Pair class general error"; 41900 "Triple class general error"; 42000 "DstrBase class general error"; 42100 "Wrapper class general error"; 42101 "Method not defined by wrapper"; 42200 "Set class general error"
45000 "CommandLine class general error"; 45001 "Option not found"; 45002 "Ambiguous partial completion for option"; 45003 "User specified option multiple times"; 45004 "Programmer specified option multiple times"; 45005 "Option requires argument"; 45200 "Filename class general error"; 45300 "Sdb class general error"; 45301 "Not a Sdb file"; 45400 "Parser class general error"; 45401 "State Parsing Problem"; 45500 "DebugLevel class general error"
50000 "AudioFile class general error"; 50001 "Error file type"; 50002 "Bad ar coefficient"; 50003 "Attempt to open a non-raw audio file using pipe"; 50004 "Incorrect pipe mode"; 50005 "This operation is not necessary, ignored"
60100 "GaussianModel class general error"; 60200 "MixtureModel class general error"; 60300 "StatisticalModel class general error"; 60301 "StatisticalModelBase class general error"; 60400 "UniformModel class general error"
70000 "AlgorithmBase class general error"; 70001 "Unknown algorithm"; 70002 "Unknown implementation"; 70003 "Unknown data type"; 70004 "Unsupported algorithm"; 70005 "Unsupported implementation"; 70006 "Insufficient amount of data"; 70007 "Incorrect analysis order"; 70025 "AlgorithmData class general error"; 70050 "Algorithm class general error"; 70100 "Correlation class general error"; 70101 "Conversion error for unstable linear prediction coefficients"; 70200 "Calculus class general error"; 70201 "Insufficient data for difference equation"; 70300 "Cepstrum class general error"; 70400 "Covariance class general error"; 70500 "Energy class general error"; 70600 "Filter class general error"; 70601 "AR filter must be causal (invalid lag)"; 70602 "AR filter cannot be empty (invalid length)"; 70700 "FilterBankAmplitude class general error"; 70701 "Invalid order"; 70702 "Invalid algorithm"; 70800 "FourierTransform class general error"; 70801 "Incompatible transform order"; 70802 "Error initializing transform"; 70803 "Incorrect data type"; 70804 "Incompatible algorithm"; 70900 "Generator class general error"; 70901 "Algorithm parameter mismatch"; 70902 "Necessary data not specified"; 71000 "LinearPrediction class general error"; 71001 "Invalid algorithm"; 71100 "LinearTransform class general error"; 71101 "Incorrect data type"; 71200 "Mask class general error"; 71300 "Math class general error"; 71400 "Normalize class general error"; 71500 "Process class general error"; 71600 "Spectrum class general error"; 71700 "Statistics class general error"; 71800 "Statistics class general error"; 71900 "Warp class general error"; 72000 "Window class general error"; 72001 "Invalid window length"
80000 "AudioFrontEnd class general error"; 80001 "multiple recipe paths exist to output"; 80002 "no recipe path exists to output"; 80003 "raw features must be single channel data"; 80100 "FrontEnd class general error"; 80150 "FrontEndBase class general error"; 80200 "Features class general error"; 80201 "cannot load data"; 80300 "FilterFactory class general error"
100000 "Sigmoid class general error"; 100100 "LinearAlgebra class general error"; 100200 "NonlinearOptimization class general error"; 100201 "Error in Levenberg-Marquardt optimization"; 120000 "Trace class general error"
)TABLE";

// One code and its message as read from kTable, with the message held without its surrounding
// quotes.
struct Entry {
  int32_t code;
  std::string message;
};

// Scans kTable for each number followed by a quoted text. The semicolons and line breaks between
// blocks lie outside the pattern, so they are skipped. For example, 1401 "Too many open consoles"
// becomes {1401, "Too many open consoles"}. The message part stops at the next double quote, so no
// message in the table can hold one.
std::vector<Entry> parseTable() {
  std::vector<Entry> entries;
  for (const auto& m : allMatches(kTable, "(\\d+) \"([^\"]*)\"")) {
    // m[1] holds only digits, and the largest code (120000) fits in int32_t, so std::stoi neither
    // throws nor overflows here.
    entries.push_back({std::stoi(m[1]), m[2]});
  }
  return entries;
}

// The EXPECT_TRUE means getMessage must report success even for a code outside the table, which
// MissingCodesAreUndefined relies on. The result is narrowed to std::string so gtest can compare
// and print it.
std::string messageOf(int32_t code) {
  SysString m;
  EXPECT_TRUE(Error::getMessage(m, code));
  return narrow(m);
}

}  // namespace

TEST(ErrorTable, EveryCodeGivesItsMessage) {
  std::vector<Entry> entries = parseTable();
  // The fixed count catches an entry lost or malformed in kTable, which parseTable would otherwise
  // skip without notice.
  ASSERT_EQ(entries.size(), 269u);
  // Streaming e.code names the failing code, which matters because some messages repeat, such as
  // 70702 and 71001.
  for (const Entry& e : entries) EXPECT_EQ(messageOf(e.code), e.message) << e.code;
}

TEST(ErrorTable, MissingCodesAreUndefined) {
  // 9 and 22 sit in gaps inside the first block, 1009 lies just past the File block and 99999 lies
  // between blocks. The negatives and the values near the int32 limit are far outside the table.
  // Each must give the undefined text, not a neighbour's message.
  for (int32_t code : {9, 22, 1009, 99999, -1, -1002, 100000000, 2147483647}) {
    EXPECT_EQ(messageOf(code), "Undefined error code") << code;
  }
  // A message held by two codes must come back for each of them.
  EXPECT_EQ(messageOf(71700), "Statistics class general error");
  EXPECT_EQ(messageOf(71800), "Statistics class general error");
  // 1007 checks that the '&' and the comma pass through unchanged.
  EXPECT_EQ(messageOf(1007), "Impossible wrap & indention settings, clearing");
}

TEST(ErrorReport, UnitNames) {
  // static_assert evaluates unitText at compile time, so it must stay usable in a constant
  // expression. By these cases, the directory and ".cc" are dropped, while a header under include/
  // keeps "include/" and drops ".h". A name with no extension is kept whole, and the dot in the
  // directory "/a.b/" is not taken for an extension.
  static_assert(std::string_view(Error::unitText("/work/main/system/sstr_03.cc").text) ==
                "sstr_03");
  static_assert(std::string_view(Error::unitText("system/file_03.cc").text) == "file_03");
  static_assert(std::string_view(Error::unitText("/x/include/Vector.h").text) == "include/Vector");
  static_assert(std::string_view(Error::unitText("include/MVector.h").text) == "include/MVector");
  static_assert(std::string_view(Error::unitText("sstr_01").text) == "sstr_01");
  static_assert(std::string_view(Error::unitText("/a.b/tool_00.cc").text) == "tool_00");
  // The same rule, applied to this test's own source name, gives "error_test".
  EXPECT_STREQ(FCLIB_UNIT, "error_test");
}

TEST(ErrorReport, SourceNamePrintedAsGiven) {
  // The calls run in a child process, so their output and exit status are captured without ending
  // the test runner.
  ChildResult r = runInChild([] {
    // In the three reports, a short name and a full path are printed unchanged rather than reduced
    // to a unit name as unitText does. A 9000-character name is cut to its first 8192 characters.
    Error::handle(SysString(L"Tool"), L"run", 52, "tool.cc", 4, Error::WARNING);
    Error::handle(SysString(L"Tool"), L"run", 52, "/a/system/file_05.cc", 5, Error::WARNING);
    std::string longName(9000, 'n');
    Error::handle(SysString(L"Tool"), L"run", 52, longName.c_str(), 6, Error::WARNING);
  });
  // Status 0 shows that WARNING reports never end the process.
  EXPECT_EQ(r.status, 0);
  // The long line is wrapped by the console; compared unwrapped.
  EXPECT_EQ(unwrapped(r.out),
            "tool.cc:4: Error in Tool::run [52] Invalid argument\n"
            "/a/system/file_05.cc:5: Error in Tool::run [52] Invalid argument\n" +
                std::string(8192, 'n') + ":6: Error in Tool::run [52] Invalid argument\n");
}

TEST(ErrorReport, WarningPrintsReportAndReturnsFalse) {
  ChildResult r = runInChild([] {
    // A WARNING report returns false and the caller goes on, so "after 0" follows the report line.
    bool result = Error::handle(SysString(L"File"), L"get", 5, "file_05", 123, Error::WARNING);
    printf("after %d", result);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "file_05:123: Error in File::get [5] Attempt to read from a closed file\nafter 0");
}

TEST(ErrorReport, ExtraTextComesFirstAsItsOwnOutput) {
  ChildResult r = runInChild([] {
    // The extra text is printed before the report line. A newline is added only when the text
    // lacks one, so "two lines\n" is not doubled.
    Error::handle(SysString(L"Sof"), L"open", 1002, "sof_03", 7, Error::WARNING,
                  SysString(L"while opening x"));
    Error::handle(SysString(L"Sof"), L"open", 1002, "sof_03", 8, Error::WARNING,
                  SysString(L"two lines\n"));
  });
  EXPECT_EQ(r.out,
            "while opening x\nsof_03:7: Error in Sof::open [1002] File is not open\n"
            "two lines\nsof_03:8: Error in Sof::open [1002] File is not open\n");
}

TEST(ErrorReport, ShortFormAtLowDebugLevel) {
  ChildResult r = runInChild([] {
    // At BRIEF the "file:line: " prefix is dropped. -3 is not in the table, so it gives the
    // undefined text.
    Error::debug_level_d = Integral::BRIEF;
    Error::handle(SysString(L"X"), L"m", -3, "x_00", 1, Error::WARNING);
  });
  EXPECT_EQ(r.out, "Error in X::m [-3] Undefined error code\n");
}

TEST(ErrorReport, FatalLevelsEndTheProcess) {
  // Both 0 and 1, cast to EXIT, are fatal. The expected output is the report, a blank line and
  // "Exiting.", with "not reached" never printed.
  for (int level : {0, 1}) {
    ChildResult r = runInChild([level] {
      Error::handle(SysString(L"SysChar"), L"clear", 51, "schr_03", 42,
                    static_cast<Error::EXIT>(level));
      printf("not reached");
    });
    EXPECT_TRUE(endsFatally(
        r, "schr_03:42: Error in SysChar::clear [51] Unknown clear mode\n\nExiting.\n"));
  }
}

TEST(ErrorReport, ExitLevelZeroTurnsTheFatalEndOff) {
  ChildResult r = runInChild([] {
    // With exit_level_d at 0, even a FATAL report returns false like a warning and the child exits
    // with status 0.
    Error::exit_level_d = 0;
    bool result = Error::handle(SysString(L"A"), L"b", 1, "a_00", 2, Error::FATAL);
    printf("went on %d", result);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a_00:2: Error in A::b [1] I/O Error\nwent on 0");
}

namespace {
// Prints isExiting as seen from inside the hook. RunsTheCloseHookAfterTheExitingLines expects 1,
// so the flag is already set when the hook runs. It returns true to report success.
bool hookCalled() {
  printf("hook ran, exiting %d\n", Error::isExiting());
  return true;
}
// Raises a FATAL report from inside the fatal end. The expected output shows its report but no
// second "Exiting." and no "not reached", so a nested fatal report stops at once instead of
// running the exit steps again.
bool fatalHook() {
  printf("hook ran\n");
  Error::handle(SysString(L"Sof"), L"close", 10015, "sof_04", 9, Error::FATAL);
  printf("not reached\n");
  return true;
}
}  // namespace

TEST(ErrorExit, RunsTheCloseHookAfterTheExitingLines) {
  ChildResult r = runInChild([] {
    // With no hook registered, closeSof still returns true, and nothing is exiting yet.
    EXPECT_TRUE(Error::closeSof());  // nothing registered yet
    EXPECT_FALSE(Error::isExiting());
    Error::setSofPointer(hookCalled);
    // exit prints "\nExiting.\n" first and only then calls the registered hook, as the expected
    // output orders them.
    Error::exit();
  });
  EXPECT_TRUE(endsFatally(r, "\nExiting.\nhook ran, exiting 1\n"));
}

TEST(ErrorExit, FatalReportInsideTheFatalEndStopsAtOnce) {
  ChildResult r = runInChild([] {
    Error::setSofPointer(fatalHook);
    // The outer FATAL report runs the exit steps, which call fatalHook, whose own FATAL report
    // must end the process without recursing.
    Error::handle(SysString(L"A"), L"b", 1, "a_00", 2, Error::FATAL);
  });
  EXPECT_TRUE(endsFatally(r,
                          "a_00:2: Error in A::b [1] I/O Error\n\nExiting.\nhook ran\n"
                          "sof_04:9: Error in Sof::close [10015] Error closing file\n"));
}

namespace {
// Reports from its destructor, as a File left open at exit does.
struct ReportsAtExit {
  // Issues a WARNING report during static destruction, after main has returned through std::exit.
  ~ReportsAtExit() {
    Error::handle(SysString(L"File"), L"destructor", 1001, "file_03", 5, Error::WARNING);
  }
};
}  // namespace

TEST(ErrorExit, ReportsFromStaticDestructorsAfterTheFirstReport) {
  ChildResult r = runInChild([] {
    // A function-local static is constructed when first reached, here before the report at 206.
    // Statics are destroyed in reverse order of construction, so any static the first report sets
    // up is destroyed before this one. The output must still hold this destructor's report.
    static ReportsAtExit reporter;  // built before the first report
    Error::handle(SysString(L"A"), L"b", 1, "a_00", 2, Error::WARNING);
    // std::exit destroys static objects, which runs the destructor above. Status 0 shows that its
    // warning leaves the exit status alone.
    std::exit(0);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(unwrapped(r.out),
            "a_00:2: Error in A::b [1] I/O Error\n"
            "file_03:5: Error in File::destructor [1001] Deleting File object without closing "
            "file\n");
}
