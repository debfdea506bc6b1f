// Sof: open, close and clean-up
#include "Sof.h"

#include "Console.h"
#include "Error.h"

// An already open Sof is a warning and leaves everything untouched. A name that cannot be expanded
// clears both names and puts the given name in the warning's extra text. Binary files start at
// position 0; read-only goes to openRead, every other mode to openWrite.
bool Sof::open(const SysString& name, File::MODE mode, File::TYPE type) {
  if (fp_d.isOpen()) {
    return Error::handle(CLASS_NAME, L"open", Error::ERR_OPEN, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  name_d.assign(name);
  if (!Integral::expandName(expanded_name_d, name_d)) {
    SysString extras(L"File: ");
    extras.concat(name);
    extras.concat(L"\n");
    name_d.clear(Integral::RESET);
    expanded_name_d.clear(Integral::RESET);
    return Error::handle(CLASS_NAME, L"open", Error::ERR_EXPAND, FCLIB_UNIT, __LINE__,
                         Error::WARNING, extras);
  }
  if (debug_level_d > Integral::BRIEF) {
    name_d.debug(L"<Sof::open> name_d");
    expanded_name_d.debug(L"<Sof::open> expanded_name_d");
  }
  file_type_d = type;
  if (type == File::BINARY) cur_pos_d = 0;
  return mode == File::READ_ONLY ? openRead() : openWrite(mode);
}

// WRITE_ONLY and WRITE_PLUS make a new file, READ_PLUS reopens an existing one, and any other mode
// is an argument error. The underlying file is opened as text in WRITE_PLUS or READ_PLUS whatever
// the Sof's type; open or lock failure (unless locking is disabled) cleans up and warns.
bool Sof::openWrite(File::MODE mode) {
  bool new_file = mode == File::WRITE_ONLY || mode == File::WRITE_PLUS;
  if (!new_file && mode != File::READ_PLUS) {
    return Error::handle(CLASS_NAME, L"openWrite", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // Only a new file takes its type from the caller.
  if (new_file && file_type_d != File::TEXT && file_type_d != File::BINARY) {
    return Error::handle(CLASS_NAME, L"openWrite", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!fp_d.open(expanded_name_d, new_file ? File::WRITE_PLUS : File::READ_PLUS, File::TEXT)) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openWrite", Error::ERR_IO, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  if (!disable_lock_d && !fp_d.lock(lock_retry_d, lock_delay_d)) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openWrite", Error::ERR_LOCK, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  // A new file gets the class name and version, then update writes its header; the data region
  // starts empty, ending where the header ends.
  if (new_file) {
    cname_d.assign(CLASS_NAME);
    version_d.assign(VERSION);
    fp_d.setBMode(File::NATIVE);
    if (!update()) {
      return Error::handle(CLASS_NAME, L"openWrite", ERR_UPDATE, FCLIB_UNIT, __LINE__);
    }
    end_of_data_d = end_of_header_d;
    return true;
  }
  // An existing file must pass isSof before its index is read in the format of the type given to
  // open.
  if (!isSof()) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openWrite", ERR_NOTSOF, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  bool ok = file_type_d == File::TEXT ? openReadIndexText() : openReadIndexBinary();
  // A writable file whose trailer failed its check is not kept open: closing
  // it would write a fresh checksum over the damaged index.
  if (!ok && fp_d.isOpen()) cleanUp();
  return ok;
}

// A file that fails to open or is not a Sof is cleaned up and reported as a warning; failures
// while reading the index are left to the index reader.
bool Sof::openRead() {
  if (!fp_d.open(expanded_name_d, File::READ_ONLY, File::TEXT)) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openRead", Error::ERR_NOFILE, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  if (!isSof()) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openRead", ERR_NOTSOF, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return file_type_d == File::TEXT ? openReadIndexText() : openReadIndexBinary();
}

// Checks a named file without keeping it: expansion failure, a missing file or an open failure
// give false with no report. cleanUp closes the file before the temporary Sof is destroyed, so its
// destructor raises no open-file warning.
bool Sof::isSof(const SysString& name) {
  SysString expanded;
  if (!Integral::expandName(expanded, name) || !File::exists(expanded)) return false;
  Sof sof;
  sof.fp_d.setOpenRetry(0, 1);
  if (!sof.fp_d.open(expanded, File::READ_ONLY, File::TEXT)) return false;
  bool result = sof.isSof();
  sof.cleanUp();
  return result;
}

// Writes back only for a file open for writing; update and clean-up failures are reported unless
// exiting, and close returns true regardless.
bool Sof::close() {
  if (fp_d.isOpen() && fp_d.getMode() != File::READ_ONLY) {
    if (!update() && !Error::isExiting()) {
      Error::handle(CLASS_NAME, L"close", ERR_UPDATE, FCLIB_UNIT, __LINE__);
    }
  }
  if (!cleanUp() && !Error::isExiting()) {
    Error::handle(CLASS_NAME, L"close", Error::ERR_RELEASE, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

// Returns the object to its unopened state: names and header fields reset, type back to TEXT,
// delimiter and implicit tag back to their defaults, table and index emptied. cur_pos_d becomes -1
// only when a file was open. Always true.
bool Sof::cleanUp() {
  name_d.clear(Integral::RESET);
  expanded_name_d.clear(Integral::RESET);
  file_type_d = File::TEXT;
  if (fp_d.isOpen()) {
    fp_d.close();
    cur_pos_d = -1;
  }
  delimiter_d = DEF_DELIMITER;
  end_of_header_d = -1;
  end_of_data_d = -1;
  cur_data_d = -1;
  freeIndex();
  cname_d.clear(Integral::RESET);
  version_d.clear(Integral::RESET);
  magic_d.clear(Integral::RESET);
  file_checksum_d = 0;
  implicit_tag_d = FIRST_IMPLICIT_TAG;
  return true;
}

// The table is cleared before the index; either failure is reported unless the error system is
// exiting, in which case it is ignored.
bool Sof::freeIndex() {
  if (!table_d.clear(Integral::RESET) && !Error::isExiting()) {
    return Error::handle(CLASS_NAME, L"freeIndex", ERR_TABLE, FCLIB_UNIT, __LINE__);
  }
  if (!index_d.clear(Integral::RESET) && !Error::isExiting()) {
    return Error::handle(CLASS_NAME, L"freeIndex", ERR_LIST, FCLIB_UNIT, __LINE__);
  }
  return true;
}
