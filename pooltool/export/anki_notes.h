#pragma once
// The pool as a file that Anki (2.1.55 and later) imports as it is: its text import with file
// headers. Header lines first, each "#name:value":
//   #separator:tab  #html:true  #notetype:Basic  #deck:<the element's deck>
//   #columns:GUID<tab>Front<tab>Back<tab>Tags  #guid column:1  #tags column:4
// then one note per line, its four fields separated by tabs, the line ended by a line feed:
//   GUID   "pellora-e2-T1A01": the element and the question's id, so that the notes of a pool
//          exported again after an erratum replace their earlier selves instead of adding new
//          ones;
//   Front  the id, the question, the picture of each cited figure and the answers A) to D),
//          lines joined by <br>;
//   Back   the key with its answer's text, "B) An amateur operator licence";
//   Tags   "element-2 subelement-T1 group-T1A".
// Every text is HTML-escaped (& < > "): no field holds a tab, a line end or a quote that the
// import would take for its own.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/elements.h"
#include "pooltool/export/export_rows.h"

namespace pellora::pooltool {

// `text` with &, <, > and " written as HTML's character references.
std::string htmlEscaped(std::string_view text);

// The GUID of a question's note: "pellora-e2-T1A01", or "pellora-T1A01" without an element.
std::string noteGuid(const Element* element, std::string_view id);

// The file. `pictures` holds the figures whose picture goes beside it: those get an
// <img src="T-1.png">.
std::string ankiNotes(const std::vector<ExportQuestion>& questions, const Element* element,
                      const std::set<std::string>& pictures);

}  // namespace pellora::pooltool
