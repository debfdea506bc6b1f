// drel_util: compares the VAKT and DREL transcriptions of a corpus.
//
// The tool reads paired segment records (a VAKT line, then the DREL line of
// the same stretch of speech), clamps the DREL times to the VAKT segment,
// writes both sides' cleaned words to the two scoring files, looks up the
// first overlapping line of the conversation's phone file under $SWB and
// writes every record, sorted, to the output file. The cleaning functions and
// three helpers that the driver does not use are declared here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// The adjacent pairs of characters of a text being changed, as bits of a
// small hashed set (a pair's key mixes the low bits of both codes): the text
// can hold a pattern of two or more characters only when it holds the key of
// every pair of the pattern. The pairs are read again when first asked for
// after a change; a pattern of one character is looked for in the text.
class CharPairs {
 public:
  // Follows the text from now on.
  void follow(const SysString& text) {
    text_d = &text;
    stale_d = true;
  }
  // The text followed has changed.
  void changed() { stale_d = true; }
  // Whether the text may hold the pattern, whose keys are given.
  bool mayHold(const SysString& pattern, const std::vector<uint16_t>& keys) {
    if (pattern.length() == 1) return text_d->firstChr(pattern.getValue()[0]) >= 0;
    if (stale_d) read();
    for (uint16_t key : keys) {
      if ((bits_d[key >> 6] >> (key & 63) & 1) == 0) return false;
    }
    return true;
  }
  // The keys a pattern must find.
  static std::vector<uint16_t> keysOf(const SysString& pattern);

 private:
  static constexpr uint32_t KEY_BITS = 10;
  static constexpr uint32_t WORDS = (uint32_t{1} << KEY_BITS) / 64;
  static uint16_t pairKey(wchar_t a, wchar_t b) {
    const uint32_t mixed = static_cast<uint32_t>(a) << 5 ^ static_cast<uint32_t>(b);
    return static_cast<uint16_t>(mixed & ((uint32_t{1} << KEY_BITS) - 1));
  }
  void read();

  const SysString* text_d = nullptr;
  bool stale_d = true;
  uint64_t bits_d[WORDS] = {};
};

// One replacement of the cleaning rules: every occurrence of `from` becomes
// `to`, each search starting again at the beginning (SysString::replaceAll).
struct Rule {
  SysString from;
  SysString to;
  std::vector<uint16_t> keys;

  Rule() = default;
  Rule(const SysString& old_text, const SysString& new_text)
      : from(old_text), to(new_text), keys(CharPairs::keysOf(old_text)) {}
};

// The pairs of the text being cleaned.
CharPairs& cleaningPairs();

// Applies the rules in order to the text that `held` follows. A rule whose
// pattern cannot be in the text would change nothing and is passed over.
template <size_t N>
void applyRules(SysString& text, const Rule (&rules)[N], CharPairs& held) {
  for (const Rule& rule : rules) {
    if (held.mayHold(rule.from, rule.keys) && text.replaceAll(rule.from, rule.to)) held.changed();
  }
}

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
