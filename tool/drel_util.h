// drel_util: compares the VAKT and DREL transcriptions of a corpus.
//
// The tool reads paired segment records (a VAKT line, then the DREL line of
// the same stretch of speech), clamps the DREL times to the VAKT segment,
// writes both sides' cleaned words to the two scoring files, looks up the
// first overlapping line of the conversation's phone file under $SWB and
// writes every record, sorted, to the output file. The cleaning functions and
// three helpers that the driver does not use are declared here.
#pragma once

#include <cstdint>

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
