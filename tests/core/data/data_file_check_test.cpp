/*
 * Builds small player data files in memory, each sound or damaged in a chosen way, and checks that
 * checkDataFile reports exactly the expected findings and summary line. Helper functions make the
 * records and join them into file bytes; a table pairs those bytes with the texts expected. One
 * loop then writes each case to a directory of its own, opens it for shared reading, runs the
 * check and compares. It ends by reading the file back, since a check must leave the bytes as they
 * were.
 */
#include "core/data/data_file_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the records without padding, so record n starts at byte (n - 1) * 176, as in the file on
// disk.
Bytes bytesOf(const std::vector<RecordBuffer>& records) {
    Bytes bytes;
    for (const RecordBuffer& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// PlayerRecord works on the buffer it is given, so whatever change sets is in the returned copy.
// The default change is an empty function, which would throw if called, hence the test before the
// call.
RecordBuffer player(const std::function<void(PlayerRecord&)>& change = {}) {
    RecordBuffer buffer = test::playerRecord({"SMITH", "Ann", "Hawks", "", 3, 4, 2});
    PlayerRecord record(buffer);
    if (change) change(record);
    return buffer;
}

// The findings are compared as a whole vector, so their order and exact wording count, not just
// their number.
struct CheckCase {
    const char* what;
    Bytes bytes;
    std::vector<std::string> findings;
    std::string summary;
};

TEST(DataFileCheck, FindingsOfDamagedFiles) {
    RecordBuffer renamedControl = test::controlRecord(3);
    // The last name field lies where the control record keeps its name. NextRecord stays 3, so the
    // name is the only finding.
    PlayerRecord(renamedControl).setText(TextField::LastName, "CONTROL");
    RecordBuffer longName = player();
    // Byte 0 is the length byte of the last name; 21 is one above its capacity of 20.
    longName[0] = 21;
    RecordBuffer longComment = player();
    longComment[static_cast<std::size_t>(textOffset(TextField::Comments))] = 200;
    Bytes partial = bytesOf({test::controlRecord(3), player()});
    // Two records are 352 bytes, and 100 more make 452: two whole records and a partial third.
    partial.resize(partial.size() + 100, 0);
    Bytes pastTheLastNumber = bytesOf({test::controlRecord(32767)});
    // One control record and 32768 zero records make 32769, two more than a record number can
    // reach. NextRecord 32767 counts records up to 32766, so record 32767 is reported too.
    pastTheLastNumber.resize(pastTheLastNumber.size() + 32768 * std::size_t{kRecordSize}, 0);

    const std::vector<CheckCase> cases = {
        {"a sound file",
         bytesOf({test::controlRecord(3), player()}),
         {},
         "BSKTBALL.DAT: no findings in 2 records"},
        {"an empty file",
         {},
         {"record 1: no control record"},
         "BSKTBALL.DAT: 1 finding in 0 records"},
        {"less than a record",
         Bytes(100, 0),
         {"file: 100 bytes is not a whole number of 176-byte records (100 bytes after record 0)",
          "record 1: no control record"},
         "BSKTBALL.DAT: 2 findings in 0 records"},
        {"a partial record at the end",
         partial,
         {"file: 452 bytes is not a whole number of 176-byte records (100 bytes after record 2)"},
         "BSKTBALL.DAT: 1 finding in 2 records"},
        {"record 1 not the control record",
         bytesOf({renamedControl, player()}),
         {"record 1: name is not CONTROL RECORD"},
         "BSKTBALL.DAT: 1 finding in 2 records"},
        {"NextRecord below 2",
         bytesOf({test::controlRecord(1), player()}),
         {"record 1: NextRecord 1 is outside 2-32767"},
         "BSKTBALL.DAT: 1 finding in 2 records"},
        {"NextRecord negative",
         bytesOf({test::controlRecord(-4)}),
         {"record 1: NextRecord -4 is outside 2-32767"},
         "BSKTBALL.DAT: 1 finding in 1 record"},
        {"NextRecord past the records",
         bytesOf({test::controlRecord(5), player()}),
         {"record 1: NextRecord 5 is past the 2 records on file"},
         "BSKTBALL.DAT: 1 finding in 2 records"},
        {"records past NextRecord - 1",
         bytesOf({test::controlRecord(2), player(), player()}),
         {"record 2: past NextRecord - 1 (1)", "record 3: past NextRecord - 1 (1)"},
         "BSKTBALL.DAT: 2 findings in 3 records"},
        {"records past the last record number",
         pastTheLastNumber,
         {"record 32767: past NextRecord - 1 (32766)",
          "file: 2 records past record 32767, the last record number"},
         "BSKTBALL.DAT: 2 findings in 32769 records"},
        {"length bytes above capacity",
         bytesOf({test::controlRecord(4), longName, longComment}),
         {"record 2: last name length 21 above its capacity 20",
          "record 3: comments length 200 above its capacity 80"},
         "BSKTBALL.DAT: 2 findings in 3 records"},
        {"negative counts",
         bytesOf({test::controlRecord(3), player([](PlayerRecord& record) {
                      record.setNumber(NumberField::Games, -1);
                      // The lowest 16-bit value must be printed as it is, without overflowing on a
                      // change of sign.
                      record.setNumber(NumberField::Turnovers, -32768);
                  })}),
         {"record 2: games -1 is negative", "record 2: turnovers -32768 is negative"},
         "BSKTBALL.DAT: 2 findings in 2 records"},
        {"made above attempted",
         bytesOf({test::controlRecord(3), player([](PlayerRecord& record) {
                      record.setNumber(NumberField::FTMade, 5);
                      record.setNumber(NumberField::ThreeAttempts, 1);
                      record.setNumber(NumberField::ThreeMade, 2);
                  })}),
         {"record 2: free throws made 5 above attempted 4",
          "record 2: three-pointers made 2 above attempted 1"},
         "BSKTBALL.DAT: 2 findings in 2 records"},
        {"control bytes in the texts",
         bytesOf({test::controlRecord(3), player([](PlayerRecord& record) {
                      // Only the first control byte of a text is reported: 0x1B is character 4,
                      // and the 0x0C at the end adds no finding.
                      record.setText(TextField::LastName, "SMI\x1BTH\x0C");
                      record.setText(TextField::Comments, "ok \x7F");
                  })}),
         {"record 2: last name holds the control byte 0x1B (\u2190) at character 4",
          "record 2: comments holds the control byte 0x7F (\u2302) at character 4"},
         "BSKTBALL.DAT: 2 findings in 2 records"},
        {"negative attempts with nothing made",
         bytesOf({test::controlRecord(3), player([](PlayerRecord& record) {
                      // One bad number gives two findings here, because 0 made is also more than
                      // -3 attempted.
                      record.setNumber(NumberField::FGAttempts, -3);
                  })}),
         {"record 2: field goals attempted -3 is negative",
          "record 2: field goals made 0 above attempted -3"},
         "BSKTBALL.DAT: 2 findings in 2 records"},
    };
    for (const CheckCase& checkCase : cases) {
        test::TempDir dir;
        test::writeFileBytes(dir / kDataFileName, checkCase.bytes);
        DataFile file(dir.path());
        file.open(DataFile::Access::ReadShared);
        // Damage in the content is no reason for open to fail: even the empty file must open with
        // Ok, and only the check reports it.
        ASSERT_EQ(file.status(), file_status::Ok) << checkCase.what;
        const CheckResult result = checkDataFile(file);
        EXPECT_EQ(result.findings, checkCase.findings) << checkCase.what;
        EXPECT_EQ(result.summary, checkCase.summary) << checkCase.what;
        EXPECT_EQ(result.readStatus, file_status::Ok) << checkCase.what;
        file.close();
        EXPECT_EQ(test::fileBytes(dir / kDataFileName), checkCase.bytes) << checkCase.what;
    }
}

}  // namespace
}  // namespace bsk
