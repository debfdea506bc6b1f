// drel_util: compares the VAKT and DREL transcriptions of a corpus.
//
// The tool reads paired segment records (a VAKT line, then the DREL line of
// the same stretch of speech), clamps the DREL times to the VAKT segment,
// writes both sides' cleaned words to the two scoring files, looks up the
// first overlapping line of the conversation's phone file under $SWB and
// writes every record, sorted, to the output file. The cleaning functions and
// three helpers that the driver does not use are declared here.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "File.h"
#include "Filename.h"
#include "String.h"
#include "SysString.h"

// Rewrites DREL words into the scored form: lower case, noise, event and
// bracketed annotations removed, punctuation and parentheses dropped, blanks
// collapsed. Always true.
bool clean_drel(String& text);

// Rewrites VAKT words into the scored form: noise markers and braces removed,
// laughter-marked words unwrapped, hyphens resolved, blanks collapsed (the
// text is not trimmed). Reports an unclosed laughter marker on the console.
// Always true.
bool clean_vakt(String& text);

// Prints the counts of a comparison run, each text in parentheses beside its
// count, and reports a total that is not the sum of its parts. Always true.
bool display_statistics(int32_t total, int32_t matches, const String& text_a, int32_t ends_after,
                        const String& text_b, int32_t run_on, int32_t end_past, int32_t not_matched,
                        const String& text_c, int32_t a_or_uh, const String& text_d,
                        int32_t uh_or_um, const String& text_e, int32_t contractions,
                        const String& text_f);

// Opens the named file for writing as text; a failure ends the run (I/O
// error).
bool open_file(File& file, const Filename& name);

// Scans a VAKT segment file for the first segment whose stop reaches the
// target, passing over stops within 1.0 of it that do not exceed the limit;
// keeps the found line, stop, start and position. Returns the close's result.
bool read_vakt_file(File& file, Filename name, float& found_stop, String& line, int32_t& pos,
                    String& id, const String& delimiters, String& start_token, String& stop_token,
                    float& start, float& target, float& stop, String& found_line,
                    float& found_start, int32_t& found_pos, float& limit);

namespace drel {

// The patterns of a list of rules as one automaton over the characters that
// occur in them: one pass over a text finds every pattern it holds.
class PatternSet {
 public:
  static const SysString CLASS_NAME;
  static constexpr size_t MAX_PATTERNS = 128;
  // Bit p is set when pattern p occurs in the text.
  using Found = std::bitset<MAX_PATTERNS>;

  // Adds a pattern (not empty, MAX_PATTERNS at most); returns its number, or
  // MAX_PATTERNS after reporting the error.
  size_t add(const SysString& pattern);
  // Makes the automaton of the patterns added so far.
  void build();
  // The patterns the text holds; none before the automaton is built.
  Found find(const SysString& text) const;

 private:
  static constexpr uint32_t ASCII = 128;

  std::vector<SysString> patterns_d;
  int32_t longest_d = 0;
  // Character classes: each character of a pattern has its own, every other
  // character is class 0.
  std::array<uint8_t, ASCII> ascii_d{};
  std::vector<wchar_t> wide_d;
  uint32_t wide_base_d = 1;
  uint32_t classes_d = 1;
  // The moves, a row of 2^row_shift_d (at least classes_d) per state: the
  // row of the state reached. The rows from finding_rows_d on are those of
  // the states that find a pattern.
  std::vector<uint32_t> moves_d;
  uint32_t row_shift_d = 0;
  uint32_t finding_rows_d = 0;
  // What each state finds.
  std::vector<Found> out_d;

  uint32_t classOf(wchar_t c) const {
    return static_cast<uint32_t>(c) < ASCII ? ascii_d[c] : wideClassOf(c);
  }
  uint32_t wideClassOf(wchar_t c) const;
};

// One replacement of the cleaning rules: every occurrence of `from` becomes
// `to`, each search starting again at the beginning (SysString::replaceAll).
// `pattern` is the number of `from` in the rules' PatternSet.
struct Rule {
  SysString from;
  SysString to;
  size_t pattern = PatternSet::MAX_PATTERNS;

  Rule() = default;
  Rule(const SysString& old_text, const SysString& new_text) : from(old_text), to(new_text) {}
};

// Adds each rule's pattern to the set.
inline void addPatterns(PatternSet& patterns, std::span<Rule> rules) {
  for (Rule& rule : rules) rule.pattern = patterns.add(rule.from);
}

// A text being cleaned by rules of one PatternSet, and which of their
// patterns it holds (found again when next asked after a change).
class Cleaning {
 public:
  Cleaning(SysString& text, const PatternSet& patterns) : text_d(text), patterns_d(patterns) {}

  SysString& text() { return text_d; }
  // Whether the text holds the rule's pattern.
  bool holds(const Rule& rule) {
    if (stale_d) {
      found_d = patterns_d.find(text_d);
      stale_d = false;
    }
    return rule.pattern < PatternSet::MAX_PATTERNS && found_d[rule.pattern];
  }
  // The text has been changed.
  void changed() { stale_d = true; }

  // Applies the rules in order; one whose pattern the text does not hold
  // would change nothing and is passed over.
  void apply(std::span<const Rule> rules) {
    for (const Rule& rule : rules) {
      if (holds(rule) && text_d.replaceAll(rule.from, rule.to)) changed();
    }
  }

 private:
  SysString& text_d;
  const PatternSet& patterns_d;
  PatternSet::Found found_d;
  bool stale_d = true;
};

// Writes a time with six decimals, exactly as printf's "%.6f" does, and its
// terminating NUL into out (TIME_BUFFER_SIZE bytes); returns the length, or
// -1 when the C library could not format it.
constexpr int32_t TIME_BUFFER_SIZE = 330;
int32_t formatTime(double value, char* out);

// The record texts of a run, end to end in large blocks: bytes while every
// character fits in one, wide characters from the first that does not.
class RecordStore {
 public:
  static const SysString CLASS_NAME;

  void add(const SysString& record);
  int32_t count() const { return static_cast<int32_t>(texts_d.size()); }
  // Ascending by character code; a text that is a prefix of another first.
  void sort();
  // Writes the texts in their order, as File::put writes them.
  void write(File& file) const;

 private:
  // Blocks of characters; each text ends in a NUL and lies in one block.
  template <typename C>
  class Blocks {
   public:
    C* reserve(size_t n);
    void clear() { blocks_d.clear(), used_d = size_d = 0; }

   private:
    // Blocks of 2 MiB on a 2 MiB boundary may be mapped as one huge page.
    static constexpr size_t BLOCK_BYTES = size_t{2} << 20;
    struct Free {
      void operator()(C* block) const { std::free(block); }
    };
    std::vector<std::unique_ptr<C, Free>> blocks_d;
    size_t used_d = 0;
    size_t size_d = 0;
  };

  Blocks<unsigned char> narrow_d;
  Blocks<wchar_t> wide_d;
  bool is_wide_d = false;
  // Where each text begins, in the blocks of its kind.
  std::vector<const void*> texts_d;
  void widen();
  const wchar_t* addWide(const wchar_t* chars, size_t n);
};

}  // namespace drel
