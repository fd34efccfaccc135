/*
 * Ties the number stored for a booking mode to its enum value and to its row in the settings list.
 * One table of expected rows drives the check in both directions: number to mode, mode to row, and
 * list position to text. The other tests cover numbers without a row and the current mode, which
 * is read from the shared preferences dictionary, so the test that writes there resets the state
 * at its end.
 */
#include "core/BookingMode.h"

#include "core/Init.h"
#include "core/ModuleState.h"

#include <gtest/gtest.h>

namespace ambrel {
namespace {

using namespace Qt::StringLiterals;

// The stored setting is the position in the settings list, so each row must sit at its own number
// and carry that row's text.
struct StoredMode {
    int setting;
    BookingMode mode;
    QString name;
};

// Names are compared letter for letter, so a changed spelling in the settings list fails here as
// surely as a moved row.
const std::vector<StoredMode> kStored = {
    {0, BookingMode::BookInOut, u"Book In/Out"_s},
    {1, BookingMode::DespatchBookInOut, u"Despatch Book In/Out"_s},
    {2, BookingMode::TimeKeeper, u"Time Keeper (No Book In)"_s},
    {3, BookingMode::TimeKeeperInOut, u"Time Keeper (Book In/Out)"_s},
    {4, BookingMode::SeparateBookInOut, u"Seperate Book In/Out"_s},
    {5, BookingMode::DespatchSeparateBookInOut, u"Despatch Seperate Book In/Out"_s},
    {6, BookingMode::LocationManager, u"Location Manager (No Book In)"_s},
    {7, BookingMode::DespatchSerialNumbers, u"Despatch with Serial Numbers Seperate Book In/Out"_s},
    {8, BookingMode::DespatchSales, u"Despatch Sales Manager"_s},
    {9, BookingMode::OperationManager, u"Operation Manager (Record and Time)"_s},
    {10, BookingMode::ProcessManager, u"Process Manager (Record Stage and Time)"_s},
    {11, BookingMode::SingleScan, u"Single Scan Seperate Book In/Out"_s},
    {12, BookingMode::AttendanceManager, u"Attendance Manager (No Book In)"_s},
};

TEST(BookingMode, EachStoredNumberIsTheRowAtItsPlaceInTheSettingsList) {
    // Stops the test on a difference in length, because the loop uses each setting as an index
    // into the list.
    ASSERT_EQ(bookingModeRows().size(), kStored.size());
    for (const StoredMode& row : kStored) {
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(bookingModeOf(row.setting), row.mode);
        EXPECT_EQ(bookingModeRow(row.mode).mode, row.mode);
        EXPECT_EQ(bookingModeRows()[static_cast<std::size_t>(row.setting)].name, row.name);
    }
}

TEST(BookingMode, ANumberOutsideTheListBooksPlainly) {
    // The numbers just outside both ends, -1 and 13 (the last row is 12), and one far beyond.
    for (const int setting : {-1, 13, 99}) EXPECT_EQ(bookingModeOf(setting), BookingMode::BookInOut) << setting;
}

TEST(BookingMode, TheCurrentModeIsTheSettingsOneWhetherStoredAsNumberOrText) {
    const struct {
        QVariant stored;
        BookingMode mode;
    } cases[] = {
        {10, BookingMode::ProcessManager},
        {u"3"_s, BookingMode::TimeKeeperInOut},
        {42, BookingMode::BookInOut},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same key: the number 10 and the text "3" both find their rows,
        // while 42 has none and falls back to BookInOut.
        init::prefsdictionary.setValue(u"bookingmode"_s, c.stored);
        EXPECT_EQ(currentBookingMode(), c.mode) << c.stored.toString().toStdString();
        EXPECT_EQ(currentBookingModeRow().mode, c.mode);
    }
    // The last case leaves 42 in the dictionary, which outlives this test.
    resetModuleState();
}

}  // namespace
}  // namespace ambrel
