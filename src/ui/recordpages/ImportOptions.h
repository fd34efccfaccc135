#pragma once

// The import wizard's option menus (file type, date conversion, zero fill of the first field),
// filled once when the window makes them, and its scroll bar that moves both lists of the field
// mapping step together.
namespace ambrel::ui::recordpages {

void registerImportOptionHandlers();

}  // namespace ambrel::ui::recordpages
