// SofParser: the texts of the machine's states
#include "SofParser.h"

#include "Error.h"

// TEXTS is indexed by the state's value, so entry k must be the text for the state whose value is
// k, and the list must follow the enumeration's order.
bool SofParser::setString(SysString& text, STATE state) const {
  static const SysString* const TEXTS[] = {
      &STATE_NO_GPI,    &STATE_COMMENT_OP_NO_GPI, &STATE_LITERAL_OP,
      &STATE_GPI,       &STATE_QUOTE_OP,          &STATE_LITERAL_OP_IN_QUOTE,
      &STATE_GPI_LWS,   &STATE_COMMENT_OP_GPI,    &STATE_TERMINAL_TRIM_LWS,
      &STATE_BLOCK_GPI, &STATE_BLOCK_GPI_LWS};
  // Out-of-range values are refused before the table is indexed.
  if (state < NO_GPI || state > BLOCK_GPI_LWS) {
    return Error::handle(CLASS_NAME, L"setString", Error::ERR_ENUM, FCLIB_UNIT, __LINE__);
  }
  return text.assign(*TEXTS[state]);
}
