#pragma once

// The numbers the main window's command methods take. They stay plain enumerations: the menu
// dispatcher carries them as an action's number, and tests drive the methods by them.
namespace ambrel::commands {

// ui::MainWindow::dobuttons: the page commands.
enum Page : int {
    BookingPage = 0,  // booking in and out, or processing in the process modes
    OverdueList = 1,
    ItemRegister = 3,
    NewItem = 4,
    UserRegister = 5,
    NewUser = 6,
    ReportsPage = 8,
    ImportPage = 9,
    LocationRegister = 12,
    NewLocation = 13,
    SetItemLocation = 14,
    AddComponent = 15,
    RemoveComponent = 16,
    ReserveItem = 17,
    CancelReservation = 18,
    WithdrawDeposit = 19,
    AddDeposit = 20,
    NewItemsAtLocation = 21,  // several new items at one location
    BookInPage = 60,
    BookOutPage = 61,
};

// ui::MainWindow::buttonitems: the item page's and the record list's buttons.
enum Items : int {
    PreviousItem = 0,
    NextItem = 1,
    AddItem = 4,
    DeleteItem = 5,
    DeleteListed = 6,
    NextListPage = 8,
    PreviousListPage = 9,
    FirstListPage = 10,
    ExportCommaSeparated = 11,
    SaveItem = 12,
    ExportTabSeparated = 13,
};

// ui::MainWindow::buttonlayers: the user and location pages' buttons.
enum Layers : int {
    PreviousUser = 0,
    NextUser = 1,
    AddUser = 4,
    DeleteUser = 5,
    SaveUser = 6,
    AddLocation = 24,
    DeleteLocation = 25,
    SaveLocation = 26,
};

}  // namespace ambrel::commands
