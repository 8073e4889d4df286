// Any bytes as the scheme file, as they are and after a "TPF0" signature (which takes the
// reader past the signature check), loaded over the main window's settings as start-up does.
// A load either completes or fails with one of the reader's messages; whatever it left in
// force must save to a file that loads without an error, and saving what that gives must
// reach a fixed point.
#include <string>

#include "FuzzHarness.h"
#include "highlighter/SynIrc.h"

namespace zolt::fuzz {
namespace {

// Outside a record the reader's own texts; a flag byte's integer of the wrong code is a bad
// value. The wrapped form names the highlighter and the record as the file spells them, so a
// NUL byte in either ends the C string that carries the message early: only its start is
// certain.
bool IsSchemeError(std::string_view text) {
  return text.starts_with("Invalid stream format: ") || text == "Stream read error" ||
         text == "Invalid property value" || text.starts_with("Error reading ");
}

std::string SaveScheme(const TSynIrc& syn) {
  const std::string path = ScratchPath("saved.sch");
  syn.SaveSchemeToFile(path);
  return ReadScratch(path);
}

// A file the program wrote, loaded over the main window's settings.
std::string LoadAndSaveAgain(const std::string& saved) {
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  syn.LoadSchemeFromFile(WriteScratch("resaved.sch", saved));
  return SaveScheme(syn);
}

void LoadScheme(const std::string& bytes) {
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  const std::string path = WriteScratch("scheme.sch", bytes);
  ExpectHandled([&] { syn.LoadSchemeFromFile(path); }, IsSchemeError);
  const std::string once = LoadAndSaveAgain(SaveScheme(syn));
  Check(LoadAndSaveAgain(once) == once, "saving and loading reaches a fixed point");
}

}  // namespace

void FuzzSchemeFile(std::string_view bytes) {
  LoadScheme(std::string(bytes));
  LoadScheme("TPF0" + std::string(bytes));
}

}  // namespace zolt::fuzz
