// CommandLine with an input-file database: its output-name options, the
// reserved list-file option "l", arguments and list files handed to the
// database, and a walk of what a parse collected with its output names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CommandLine.h"
#include "CommandLineWords.h"
#include "Sdb.h"
#include "SofBytes.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

const std::string RESERVED = "this parameter is reserved by Sdb\n";

std::string text(const SysString& s) { return narrow(s); }

std::string arguments(const CommandLine& cmdl) {
  std::string out;
  String arg;
  for (int32_t i = 0; cmdl.getArgument(arg, i); i++) out += (i > 0 ? "," : "") + text(arg);
  return out;
}

// The dump of a registration refused with 45004.
std::string dump(const std::string& option, const std::string& type) {
  auto line = [](const std::string& label, const std::string& value) {
    std::string n = std::to_string(value.size());
    return "<String::" + label + "> value_d = (" + n + " >= " + n + ") \"" + value + "\"\n";
  };
  return line("this parameter", option) + line("this class name", type);
}

std::string refused(const std::string& unit, const std::string& method) {
  return fatalReport(unit, "CommandLine", method, 45004,
                     "Programmer specified option multiple times");
}

}  // namespace

// ---- the option table ----

TEST(CommandLineSdb, TheOutputNameOptionsComeFirst) {
  // The word "-" matches every option: the ambiguity line lists them in
  // registration order.
  expectFatal(
      [] {
        Sdb sdb;
        CommandLine cmdl(sdb);
        parseWords(cmdl, {"prog", "-"});
      },
      "option name /.*/ matches (output_directory, dir_preserve, new_extension, help, usage, "
      "version, echo_cmdl)\n" +
          USAGE + EXITING_TEXT);
}

TEST(CommandLineSdb, AttachingClearsTheDatabaseAndBindsItsSettings) {
  Sdb sdb;
  sdb.append(L"old.wav");
  sdb.setOutputDirectory(String(L"old"));
  sdb.setDirPreserve(4);
  sdb.setNewExtension(String(L"raw"));
  CommandLine cmdl(sdb);
  EXPECT_TRUE(sdb.eq(Sdb()));

  ASSERT_TRUE(parseWords(cmdl, {"prog", "-o", "out", "-d", "2", "-n", "txt"}));
  EXPECT_EQ(text(sdb.outputDirectory()), "out");
  EXPECT_EQ(static_cast<int32_t>(sdb.dirPreserve()), 2);
  EXPECT_EQ(text(sdb.newExtension()), "txt");
  EXPECT_EQ(sdb.length(), 0);
  EXPECT_EQ(cmdl.numArguments(), 0);
}

TEST(CommandLineSdb, SetSdbAfterTheFlags) {
  CommandLine cmdl;
  Sdb sdb;
  sdb.append(L"old.wav");
  EXPECT_TRUE(cmdl.setSdb(sdb));
  EXPECT_EQ(sdb.length(), 0);
  ASSERT_TRUE(parseWords(cmdl, {"prog", "-new", "wav", "a"}));
  EXPECT_EQ(text(sdb.newExtension()), "wav");
  Sdb expected;
  expected.append(L"a");
  expected.setNewExtension(String(L"wav"));
  EXPECT_TRUE(sdb.eq(expected));
}

TEST(CommandLineSdb, TheListOptionIsReserved) {
  expectFatal(
      [] {
        Sdb sdb;
        CommandLine cmdl(sdb);
        Long l;
        cmdl.addOptionParam(l, String(L"l"), 0);
      },
      RESERVED + dump("l", "Long") + refused("cmdl_05", "addOptionParam"));
  expectFatal(
      [] {
        CommandLine cmdl;
        String l;
        cmdl.addOptionParam(&l, String::name(), String(L"l"));
        Sdb sdb;
        cmdl.setSdb(sdb);
      },
      RESERVED + dump("l", "String") + refused("cmdl_04", "setSdb"));
  // A second database registers its options again.
  expectFatal(
      [] {
        Sdb sdb;
        CommandLine cmdl(sdb);
        cmdl.setSdb(sdb);
      },
      dump("output_directory", "String") + refused("cmdl_05", "addOptionParam"));
}

TEST(CommandLineSdb, WithoutADatabaseLIsAnOrdinaryName) {
  {
    CommandLine cmdl;
    Long l;
    EXPECT_TRUE(cmdl.addOptionParam(l, String(L"l"), 0));
    ASSERT_TRUE(parseWords(cmdl, {"prog", "-l", "3"}));
    EXPECT_EQ(static_cast<int32_t>(l), 3);
  }
  // "-l" is a prefix of "level" without a database, the list option with one.
  for (bool attached : {false, true}) {
    SCOPED_TRACE(attached);
    Sdb sdb;
    CommandLine cmdl;
    if (attached) cmdl.setSdb(sdb);
    Long level;
    cmdl.addOptionParam(level, String(L"level"), 0);
    if (attached) {
      ASSERT_TRUE(parseWords(cmdl, {"prog", "-l", "7", "-le", "8"}));
      EXPECT_EQ(static_cast<int32_t>(level), 8);
      EXPECT_EQ(sdb.length(), 1);
      // Never marked used: asked again, it is still the list option.
      EXPECT_EQ(cmdl.getOptionIndex(String(L"-l")), 99999);
    } else {
      ASSERT_TRUE(parseWords(cmdl, {"prog", "-l", "7"}));
      EXPECT_EQ(static_cast<int32_t>(level), 7);
      EXPECT_EQ(sdb.length(), 0);
    }
  }
  // Unknown without a database and without a longer name.
  expectFatal(
      [] {
        CommandLine cmdl;
        parseWords(cmdl, {"prog", "-l", "lists.sof"});
      },
      USAGE + EXITING_TEXT);
}

// ---- parsing ----

TEST(CommandLineSdb, ArgumentsAndListFilesGoToTheDatabase) {
  ChildResult r = runInChild([] {
    Sdb sdb;
    CommandLine cmdl(sdb);
    bool ok = parseWords(
        cmdl, {"prog", "a.wav", "-l", "lists.sof", "-l", "more.sof", "b.wav", "-echo_cmdl"});
    Sdb expected;
    expected.append(L"a.wav");
    expected.append(L"lists.sof", true);
    expected.append(L"more.sof", true);
    expected.append(L"b.wav");
    printf("%d %d %s\n", ok, sdb.eq(expected), arguments(cmdl).c_str());
  });
  EXPECT_EQ(r.status, 0);
  // The list option is repeated without a report.
  EXPECT_EQ(r.out,
            "Running: prog a.wav -l lists.sof -l more.sof b.wav -echo_cmdl\n1 1 a.wav,b.wav\n");
}

TEST(CommandLineSdb, TheListOptionNeedsAValue) {
  auto parseInChild = [](std::vector<std::string> words, bool test_mode) {
    return [words, test_mode] {
      CommandLine::test_mode_d = test_mode;
      Sdb sdb;
      CommandLine cmdl(sdb);
      parseWords(cmdl, words);
    };
  };
  const std::string missing =
      "cmdl_06:N: Error in CommandLine::parse [45005] Option requires argument\n";
  expectFatal(parseInChild({"prog", "a", "-l"}, false), USAGE + EXITING_TEXT);
  expectFatal(parseInChild({"prog", "-l", "-x"}, false), USAGE + EXITING_TEXT);
  expectFatal(parseInChild({"prog", "-l", "-"}, false), USAGE + EXITING_TEXT);
  expectFatal(parseInChild({"prog", "a", "-l"}, true), USAGE + missing + EXITING_TEXT);
}

TEST(CommandLineSdb, ClearingDetachesTheDatabase) {
  Sdb sdb;
  CommandLine cmdl(sdb);
  EXPECT_TRUE(cmdl.clear(Integral::RESET));
  ASSERT_TRUE(parseWords(cmdl, {"prog", "a"}));
  EXPECT_EQ(sdb.length(), 0);
  // A copy hands its words to the source's database.
  CommandLine attached(sdb);
  CommandLine copy(attached);
  ASSERT_TRUE(parseWords(copy, {"prog", "-l", "x.sof", "-d", "3"}));
  Sdb expected;
  expected.append(L"x.sof", true);
  expected.setDirPreserve(3);
  EXPECT_TRUE(sdb.eq(expected));
}

// ---- a parse walked with its output names ----

class CommandLineSdbFiles : public TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(path("in"));
    std::filesystem::create_directories(path("out"));
    for (const char* f : {"in/a.wav", "in/b.wav", "in/c.wav", "in/d.wav", "in/e.sof"}) put(f, "");
    // A text list naming c.wav and a binary list that names d.wav and e.sof.
    const std::string binary =
        put("bin.sof",
            binarySof({{"Sdb", 0, le32(2) + pair(path("in/d.wav")) + pair(path("in/e.sof"))}}));
    put("lists.sof",
        textSof({{"Sdb", 0, "  " + path("in/c.wav") + "\n# not a name\n(list) " + binary + "\n"}}));
  }
  // A binary (name, list flag) pair of a plain name.
  static std::string pair(const std::string& name) {
    return le32(static_cast<uint32_t>(name.size())) + name + std::string(1, '\0');
  }

  // Parses prog, the words and the command line's own arguments around a
  // list file, then walks the database: each input name and its output name
  // relative to the temporary directory.
  std::string run(const std::vector<std::string>& options) {
    Sdb sdb;
    CommandLine cmdl(sdb);
    std::vector<std::string> words = {"prog", path("in/a.wav"), "-l", path("lists.sof"),
                                      path("in/b.wav")};
    words.insert(words.end(), options.begin(), options.end());
    if (!parseWords(cmdl, words)) return "parse failed";
    EXPECT_EQ(arguments(cmdl), path("in/a.wav") + "," + path("in/b.wav"));

    std::string out;
    const std::string root = dir_.path() + "/";
    auto relative = [&](const Filename& f) {
      std::string t = text(f);
      return t.compare(0, root.size(), root) == 0 ? t.substr(root.size()) : t;
    };
    if (!sdb.gotoFirst()) return "empty";
    Filename input;
    Filename output;
    for (bool more = sdb.getName(input); more; more = sdb.gotoNext() && sdb.getName(input)) {
      EXPECT_TRUE(sdb.transformName(output, input)) << text(input);
      out += relative(input) + ">" + relative(output) + " ";
    }
    return out;
  }
};

TEST_F(CommandLineSdbFiles, WalkTheParsedNames) {
  struct Case {
    std::vector<std::string> options;
    std::string walk;
  };
  const Case cases[] = {
      // Next to the input, with the default extension; an input that has it
      // gets a numbered name.
      {{},
       "in/a.wav>in/a.sof in/c.wav>in/c.sof in/d.wav>in/d.sof in/e.sof>in/e_0.sof "
       "in/b.wav>in/b.sof "},
      {{"-output_directory", path("out"), "-dir_preserve", "1", "-new_extension", "txt"},
       "in/a.wav>out/in/a.txt in/c.wav>out/in/c.txt in/d.wav>out/in/d.txt in/e.sof>out/in/e.txt "
       "in/b.wav>out/in/b.txt "},
      {{"-o", path("out"), "-n", "txt"},
       "in/a.wav>out/a.txt in/c.wav>out/c.txt in/d.wav>out/d.txt in/e.sof>out/e.txt "
       "in/b.wav>out/b.txt "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    EXPECT_EQ(run(c.options), c.walk);
  }
  EXPECT_TRUE(std::filesystem::is_directory(path("out/in")));
}
