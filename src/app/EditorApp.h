// Entry of the editor: the application object, the main window and the results window.
#pragma once

namespace zolt {

int RunEditor(int argc, char** argv);

}  // namespace zolt
