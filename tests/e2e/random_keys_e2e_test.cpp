// Random keys in a real terminal: a few thousand keys, escape sequences and garbage bytes sent
// through tmux at every screen. The program must stay alive or end through ESC with status 0,
// keep its 80 x 25 screen whole, and leave a sound data file. The keys come from a seeded
// generator; a failure prints the seed, which BSKTBALL_RANDOM_KEYS_SEED sets for a replay.
//
// No key sends a '/', so whatever lands in the report destination field names a file in the
// program's own temporary directory (or a device name); the spooler commands on the program's
// PATH are a script that writes into another temporary directory.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fault_tools.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

constexpr const char* kSeedVariable = "BSKTBALL_RANDOM_KEYS_SEED";
constexpr std::uint32_t kDefaultSeed = 20260314;
constexpr int kKeysPerBatch = 50;
constexpr int kBatchesPerScreen = 8;
// Past this the remaining batches are left out, so that a slow machine stays bounded.
constexpr std::chrono::seconds kKeyTimeBudget{100};
constexpr const char* kHeading = "B A S K E T B A L L";
constexpr const char* kInvalidKey = "Invalid key.  Please try again.";
constexpr const char* kTooSmallNotice = "80 x 25";

enum class Screen { Main, Add, IdEntry, Update, Display, Reports, Options, Unknown };

struct ScreenTitle {
    Screen screen;
    const char* title;
    const char* name;
};
constexpr ScreenTitle kTitles[] = {
    {Screen::Main, "MENU Screen", "main menu"},
    {Screen::Add, "ADD Screen", "ADD"},
    {Screen::IdEntry, "ID Screen", "ID entry"},
    {Screen::Update, "UPDATE Screen", "UPDATE"},
    {Screen::Display, "DISPLAY Screen", "DISPLAY"},
    {Screen::Reports, "REPORTS Menu", "reports menu"},
    {Screen::Options, "Team Selection Screen", "report options"},
};

const char* nameOf(Screen screen) {
    for (const ScreenTitle& entry : kTitles) {
        if (entry.screen == screen) return entry.name;
    }
    return "unknown screen";
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The screen the pane shows, by its title on row 2 and the heading on row 1.
Screen screenOf(const std::vector<std::string>& rows) {
    if (rows.size() < 2 || textFrom(rows[0], 30, 19) != kHeading) return Screen::Unknown;
    const std::string title = trimmed(rows[1]);
    for (const ScreenTitle& entry : kTitles) {
        if (title == entry.title) return entry.screen;
    }
    return Screen::Unknown;
}

bool contains(const std::vector<std::string>& rows, std::string_view text) {
    for (const std::string& row : rows) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// One key press: a key by its tmux name, or bytes written to the terminal as they are; or,
// with neither, a pause longer than the program's escape delay (so that an ESC before it is
// a key of its own).
struct Press {
    bool raw = false;
    std::string text;
    bool pause() const { return !raw && text.empty(); }
};

std::string describe(const Press& press) {
    if (press.pause()) return "(pause)";
    if (!press.raw) return press.text;
    std::ostringstream out;
    out << '<';
    constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < press.text.size(); ++i) {
        const auto value = static_cast<unsigned char>(press.text[i]);
        out << (i == 0 ? "" : " ") << kDigits[value >> 4] << kDigits[value & 15];
    }
    out << '>';
    return out.str();
}

// Keys tmux knows by name: function keys plain and with modifiers, the cursor block, the
// keypad, Alt and Ctrl combinations.
const std::vector<std::string> kNamedKeys = {
    "F11",     "F12",      "S-F1",   "S-F5",     "S-F10",   "C-F1",   "C-F4",   "C-F10",
    "M-F1",    "M-F3",     "M-F10",  "C-S-F2",   "S-F12",   "Up",     "Down",   "Left",
    "Right",   "S-Up",     "C-Down", "M-Left",   "C-Right", "Home",   "End",    "PPage",
    "NPage",   "IC",       "DC",     "BTab",     "C-End",   "C-Home", "S-Home", "M-End",
    "C-PPage", "S-NPage",  "C-DC",   "S-IC",     "Tab",     "BSpace", "Enter",  "Space",
    "KPEnter", "KP0",      "KP5",    "KP9",      "KP*",     "KP-",    "KP+",    "KP.",
    "M-1",     "M-4",      "M-5",    "M-0",      "M-a",     "M-x",    "M-[",    "M-O",
    "M-Enter", "M-Escape", "M-Tab",  "M-BSpace", "C-a",     "C-j",    "C-m",    "C-z",
};

// Whole and broken sequences, bytes of malformed UTF-8, and input that terminals send on
// their own (mouse, paste brackets, reports).
const std::vector<std::string> kRawSequences = {
    "\x1b[99~",
    "\x1bO",
    "\x1b[",
    "\x1b[1;5F",
    "\x1b[4;5~",
    "\x1b[1;5H",
    "\x1b[A",
    "\x1bOA",
    "\x1b[200~",
    "\x1b[201~",
    "\x1b[M !!",
    "\x1b[<0;5;5M",
    "\x1b]0;x\x07",
    "\x1b[?1;2c",
    "\x1b[12;40R",
    "\x1b\x1b",
    "\x1b\x1b[B",
    "\x1b[1;2P",
    "\x1b[15;2~",
    "\x1b[23~",
    "\x1b[24~",
    "\x1b[25~",
    "\x1b[[A",
    "\x1b[[E",
    "\x1bOM",
    "\x1bOj",
    "\x1bOX",
    "\x1bOP",
    "\x1b[11~",
    "\x1b[Z",
    "\x9b",
    "\xc3",
    "\xc3\xa9",
    "\xe2\x94",
    "\xff",
    "\xfe",
    "\xed\xa0\x80",
    "\xf4\x90\x80\x80",
    "\xf0\x9f\x98\x80",
    std::string(1, '\0'),
    std::string("\x1b\0", 2),
    "\x1b[" + std::string(40, '9') + "~",
};

// Text beyond ASCII: code page 437 letters and lines, and characters that it lacks.
const std::vector<std::string> kWideText = {"é", "Ñ", "½", "£", "░", "═", "α", "€", "日", "😀"};

class KeyGenerator {
  public:
    explicit KeyGenerator(std::uint32_t seed) : random_(seed) {}

    int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random_); }

    std::vector<Press> batch(int keys) {
        std::vector<Press> presses;
        for (int i = 0; i < keys; ++i) {
            presses.push_back(next());
            // Now and then an ESC stands alone, as a key of its own.
            if (presses.back().text == "Escape" && below(3) == 0) presses.push_back({});
        }
        return presses;
    }

  private:
    // A printable ASCII character other than '/'.
    char printable() {
        for (;;) {
            const char c = static_cast<char>(0x20 + below(0x5F));
            if (c != '/') return c;
        }
    }

    Press next() {
        const int pick = below(100);
        if (pick < 2) return {};
        if (pick < 30) return {true, std::string(1, printable())};
        if (pick < 35)
            return {true,
                    kWideText[static_cast<std::size_t>(below(static_cast<int>(kWideText.size())))]};
        if (pick < 43) {
            const int code = below(33);
            return {true, std::string(1, static_cast<char>(code == 32 ? 0x7F : code))};
        }
        if (pick < 55) return {false, "F" + std::to_string(1 + below(10))};
        if (pick < 58) return {false, "Escape"};
        if (pick < 80) {
            return {
                false,
                kNamedKeys[static_cast<std::size_t>(below(static_cast<int>(kNamedKeys.size())))]};
        }
        if (pick < 92) {
            return {true, kRawSequences[static_cast<std::size_t>(
                              below(static_cast<int>(kRawSequences.size())))]};
        }
        return {true, garbageSequence()};
    }

    // ESC and a random start of a control sequence, finished or not.
    std::string garbageSequence() {
        std::string bytes = "\x1b";
        switch (below(3)) {
            case 0: {
                bytes += '[';
                const int parameters = below(9);
                for (int i = 0; i < parameters; ++i) bytes += "0123456789;?"[below(12)];
                if (below(4) != 0) bytes += "~ABCDFHPQRSZ@`a{"[below(16)];
                break;
            }
            case 1:
                bytes += 'O';
                // ESC O o would be the keypad's '/'.
                if (below(2) != 0) {
                    char c = printable();
                    bytes += c == 'o' ? 'p' : c;
                }
                break;
            default: {
                const int count = 1 + below(4);
                for (int i = 0; i < count; ++i) bytes += printable();
            }
        }
        return bytes;
    }

    std::mt19937 random_;
};

std::uint32_t chosenSeed() {
    const char* text = std::getenv(kSeedVariable);
    if (text == nullptr || *text == '\0') return kDefaultSeed;
    return static_cast<std::uint32_t>(std::stoul(text));
}

// The data file as the program must leave it: whole records, the control record, NextRecord
// one past the last player, and every player's counted strings within their capacities.
void expectSoundDataFile(const std::filesystem::path& file, const std::string& context) {
    const std::string bytes = test::fileText(file);
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(kRecordSize)) << context;
    EXPECT_EQ(bytes.size() % kRecordSize, 0u) << context;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 14u) << context;
    EXPECT_EQ(bytes.substr(1, 14), "CONTROL RECORD") << context;
    const std::vector<RecordBuffer> records = test::readRecords(file);
    ASSERT_FALSE(records.empty()) << context;
    const int nextRecord = recordNumber(records[0], kNextRecordField);
    EXPECT_GE(nextRecord, 2) << context;
    EXPECT_EQ(nextRecord - 1, static_cast<int>(records.size())) << context;
    for (std::size_t index = 1; index < records.size(); ++index) {
        for (const TextField field :
             {TextField::LastName, TextField::FirstName, TextField::Team, TextField::Comments}) {
            EXPECT_LE(records[index][static_cast<std::size_t>(textOffset(field))],
                      textCapacity(field))
                << "record " << index + 1 << "\n"
                << context;
        }
    }
}

// A spooler stand-in: `lp` and `lpr` write what they are given into a directory of their own.
class FakeSpooler {
  public:
    FakeSpooler() {
        std::filesystem::create_directory(dir_ / "bin");
        for (const char* name : {"lp", "lpr"}) {
            const std::filesystem::path script = dir_ / "bin" / name;
            std::ofstream(script) << "#!/bin/sh\ncat > '" << (dir_ / "spooled").string()
                                  << "'.$$\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
    }
    std::string pathEntry() const {
        const char* path = std::getenv("PATH");
        return "PATH=" + (dir_ / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    }

  private:
    test::TempDir dir_;
};

class RandomKeysEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<test::PlayerData> players;
        for (int i = 0; i < 5; ++i) {
            test::PlayerData player;
            player.lastName = "PLAYER" + std::to_string(i + 2);
            player.firstName = "SAM";
            player.team = i % 2 == 0 ? "EAGLES" : "HAWKS";
            player.games = static_cast<std::int16_t>(10 + i);
            player.fgAttempts = 40;
            player.fgMade = static_cast<std::int16_t>(15 + i);
            players.push_back(player);
        }
        test::writeDataFile(dataFile(), players);
        start();
    }

    std::filesystem::path dataFile() const { return dir / "BSKTBALL.DAT"; }

    void start() {
        session.reset();
        session.emplace(dir.path(), TerminalSize{}, std::vector<std::string>{spooler.pathEntry()});
        ++runs;
    }

    // The seed, the position in the run and the last keys sent, for a failure message.
    std::string context() const {
        std::ostringstream out;
        out << "seed " << seed << " (set " << kSeedVariable << " to replay), run " << runs
            << ", batch " << batches << " aimed at the " << nameOf(target) << "\n";
        const std::size_t from = log.size() > 3 ? log.size() - 3 : 0;
        for (std::size_t i = from; i < log.size(); ++i) out << "  sent: " << log[i] << "\n";
        if (session) out << session->screen();
        return out.str();
    }

    // Waits until the pane and the cursor have stayed the same for a moment.
    bool settled() const {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        auto snapshot = [this] {
            const CursorCell cell = session->cursor();
            return session->screen() + std::to_string(cell.x) + "," + std::to_string(cell.y);
        };
        std::string last = snapshot();
        auto stableSince = Clock::now();
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(30ms);
            std::string now = snapshot();
            if (now != last) {
                last = std::move(now);
                stableSince = Clock::now();
            } else if (Clock::now() - stableSince >= 100ms) {
                return true;
            }
        }
        return false;
    }

    void send(const std::vector<Press>& presses) {
        std::string line;
        // Runs of named keys go in one send-keys, runs of bytes in another.
        std::size_t i = 0;
        while (i < presses.size()) {
            if (presses[i].pause()) {
                line += "(pause) ";
                ++i;
                std::this_thread::sleep_for(60ms);
                continue;
            }
            const bool raw = presses[i].raw;
            std::vector<std::string> names;
            std::string bytes;
            for (; i < presses.size() && presses[i].raw == raw && !presses[i].pause(); ++i) {
                line += describe(presses[i]) + " ";
                if (raw) {
                    bytes += presses[i].text;
                } else {
                    names.push_back(presses[i].text);
                }
            }
            if (raw) {
                session->sendBytes(bytes);
            } else {
                session->sendKeyList(names);
            }
        }
        log.push_back(line);
    }

    // After keys: the program has ended through ESC (and is started again), or it runs on
    // with its whole screen and answers a refused key with the message.
    void checkAfterKeys() {
        ASSERT_TRUE(settled()) << "the screen kept changing\n" << context();
        if (const std::optional<int> status = session->waitForExit(0ms)) {
            ASSERT_EQ(*status, 0) << context();
            ASSERT_NO_FATAL_FAILURE(expectSoundDataFile(dataFile(), context()));
            start();
            ASSERT_TRUE(session->waitFor([](const auto& rows) {
                return screenOf(rows) == Screen::Main;
            })) << context();
            return;
        }
        ++seen[static_cast<std::size_t>(current())];
        const TerminalSize size = session->paneSize();
        ASSERT_EQ(size.columns, 80) << context();
        ASSERT_EQ(size.rows, 25) << context();
        // Every other batch, to keep the time down.
        if (batches % 2 == 0) {
            ASSERT_NO_FATAL_FAILURE(expectTerminalAsTheProgramHasIt());
        }
        // F5 is refused on every screen: the pass redraws the screen with the message.
        session->sendKeys({"F5"});
        ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
            return rows.size() == 25 && screenOf(rows) != Screen::Unknown &&
                   contains(rows, kInvalidKey);
        })) << "no whole screen after F5\n"
            << context();
        ASSERT_FALSE(session->waitForExit(0ms).has_value()) << context();
    }

    // What the terminal shows, sent change by change, is what the program holds: after the
    // notice for a small window it sends the whole screen again from its cells, and nothing
    // may differ.
    void expectTerminalAsTheProgramHasIt() {
        const std::string shown = session->screenWithAttributes();
        const CursorCell cursor = session->cursor();
        session->resize({80, 24});
        ASSERT_TRUE(session->waitForText(kTooSmallNotice)) << context();
        session->resize({80, 25});
        ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
            return !contains(rows, kTooSmallNotice);
        })) << context();
        ASSERT_TRUE(settled()) << context();
        EXPECT_EQ(session->screenWithAttributes(), shown)
            << "the terminal differed from the program's screen\n"
            << context();
        EXPECT_EQ(session->cursor(), cursor) << context();
    }

    Screen current() const { return screenOf(session->lines()); }

    bool waitForScreen(Screen screen) const {
        return session->waitFor(
            [screen](const std::vector<std::string>& rows) { return screenOf(rows) == screen; });
    }

    // Ends the report options screen with a destination that stays in the test's directory.
    void leaveOptions() {
        static const char* const kDestinations[] = {"NUL", "report.txt", "NUL:"};
        const std::string destination = kDestinations[reportsPrinted % 3];
        // F5 redraws the fields from the table, dropping what was typed.
        session->sendKeys({"F5"});
        ASSERT_TRUE(session->waitForText(kInvalidKey)) << context();
        session->sendKeys({"Home", "Tab"});
        ASSERT_TRUE(session->waitForCursor({46, 11})) << context();
        session->sendKeys({"C-End"});
        session->typeText(destination);
        ASSERT_TRUE(session->waitForTextAt(12, 47, destination)) << context();
        ASSERT_EQ(trimmed(textFrom(session->lines()[11], 47, 20)), destination) << context();
        session->sendKeys({"Enter"});
        ASSERT_TRUE(waitForScreen(Screen::Reports)) << context();
        if (destination == "report.txt") {
            EXPECT_GT(std::filesystem::file_size(dir / destination), 0u) << context();
        }
        ++reportsPrinted;
    }

    // Brings the program to the screen aimed at, from wherever the keys have left it.
    void goTo(Screen wanted, KeyGenerator& generator) {
        const Screen firstScreen =
            wanted == Screen::Update || wanted == Screen::Display ? Screen::IdEntry : wanted;
        // Each step waits for the screen that its key brings, so the program has the keys
        // before the next step looks at the pane.
        for (int step = 0; step < 12; ++step) {
            if (session->waitForExit(0ms)) {
                ASSERT_NO_FATAL_FAILURE(checkAfterKeys());
                continue;
            }
            Screen now = current();
            if (now == Screen::Unknown) {
                session->sendKeys({"F5"});
                ASSERT_TRUE(session->waitFor([](const auto& rows) {
                    return screenOf(rows) != Screen::Unknown;
                })) << context();
                now = current();
            }
            if (now == wanted) return;
            if (now == Screen::Options) {
                ASSERT_NO_FATAL_FAILURE(leaveOptions());
                continue;
            }
            if (now != Screen::Main) {
                session->sendKeys({"Escape"});
                ASSERT_TRUE(session->waitFor([now](const auto& rows) {
                    return screenOf(rows) != now && screenOf(rows) != Screen::Unknown;
                })) << context();
                continue;
            }
            switch (firstScreen) {
                case Screen::Add:
                    session->sendKeys({"F1"});
                    break;
                case Screen::IdEntry:
                    session->sendKeys({wanted == Screen::Display ||
                                               (wanted == Screen::IdEntry && generator.below(2))
                                           ? "F3"
                                           : "F2"});
                    break;
                case Screen::Reports:
                case Screen::Options:
                    session->sendKeys({"F4"});
                    if (wanted == Screen::Options) {
                        ASSERT_TRUE(waitForScreen(Screen::Reports)) << context();
                        session->sendKeyList({"F" + std::to_string(1 + generator.below(4))});
                    }
                    break;
                default:
                    break;
            }
            ASSERT_TRUE(waitForScreen(firstScreen)) << context();
            if (firstScreen != wanted) {
                // A valid ID: one of the players on file now.
                const std::vector<RecordBuffer> records = test::readRecords(dataFile());
                const int players = recordNumber(records.at(0), kNextRecordField) - 2;
                ASSERT_GT(players, 0) << context();
                session->typeText(std::to_string(2 + generator.below(players)));
                session->sendKeys({"Enter"});
                ASSERT_TRUE(waitForScreen(wanted)) << context();
            }
            return;
        }
        FAIL() << "cannot reach the " << nameOf(wanted) << "\n" << context();
    }

    test::TempDir dir;
    FakeSpooler spooler;
    std::optional<TmuxSession> session;
    std::uint32_t seed = chosenSeed();
    Screen target = Screen::Main;
    std::vector<std::string> log;
    int runs = 0;
    int batches = 0;
    int reportsPrinted = 0;
    std::array<int, 8> seen{};  // the screens that batches ended on, by Screen
};

TEST_F(RandomKeysEndToEnd, EveryScreenWithstandsRandomKeysAndTheDataFileStaysSound) {
    ASSERT_TRUE(waitForScreen(Screen::Main)) << context();
    std::cout << "random keys: seed " << seed << " (" << kSeedVariable << " replays it)\n";
    KeyGenerator generator(seed);
    const auto started = std::chrono::steady_clock::now();
    const Screen targets[] = {Screen::Main,    Screen::Add,     Screen::IdEntry, Screen::Update,
                              Screen::Display, Screen::Reports, Screen::Options, Screen::IdEntry};
    int keysSent = 0;
    for (const Screen aim : targets) {
        target = aim;
        for (int b = 0; b < kBatchesPerScreen; ++b) {
            if (std::chrono::steady_clock::now() - started > kKeyTimeBudget) break;
            ASSERT_NO_FATAL_FAILURE(goTo(aim, generator));
            ++batches;
            send(generator.batch(kKeysPerBatch));
            keysSent += kKeysPerBatch;
            ASSERT_NO_FATAL_FAILURE(checkAfterKeys());
        }
        ASSERT_NO_FATAL_FAILURE(expectSoundDataFile(dataFile(), context()));
    }

    // A clean end from the main menu.
    target = Screen::Main;
    ASSERT_NO_FATAL_FAILURE(goTo(Screen::Main, generator));
    session->sendKeys({"Escape"});
    const std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status.has_value()) << context();
    EXPECT_EQ(*status, 0) << context();
    ASSERT_NO_FATAL_FAILURE(expectSoundDataFile(dataFile(), context()));
    std::cout << "random keys: " << keysSent << " keys in " << batches << " batches, " << runs
              << " runs, " << reportsPrinted << " reports by hand, "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  started)
                     .count()
              << " s; NextRecord "
              << recordNumber(test::readRecords(dataFile()).at(0), kNextRecordField)
              << "; batches ended on:";
    for (const ScreenTitle& entry : kTitles) {
        std::cout << " " << entry.name << " " << seen[static_cast<std::size_t>(entry.screen)];
    }
    std::cout << ", elsewhere " << seen[static_cast<std::size_t>(Screen::Unknown)] << "\n";
}

// A second copy on the same data file is refused while the first runs, and the first goes on
// as if nothing had happened: the form it was typing, its reset after the reports menu and its
// lock all survive, and the lock goes with it at its end.
TEST(TwoRunningCopiesEndToEnd, TheFirstCopyGoesOnUnharmedWhileOthersAreRefused) {
    test::TempDir dir;
    const std::filesystem::path data = dir / "BSKTBALL.DAT";
    TmuxSession first(dir.path());
    ASSERT_TRUE(mainMenuShows(first, 0)) << first.screen();
    first.sendKeys({"F1"});
    ASSERT_TRUE(typeNewPlayer(first, "JORDAN", 2)) << first.screen();
    const std::string bytesBefore = test::fileText(data);

    auto expectRefusedCopy = [&dir](const char* when) {
        SCOPED_TRACE(when);
        TmuxSession other(dir.path());
        const FileErrorSeen seen = waitForFileError(other, "File Already Open", "GETMAX");
        ASSERT_TRUE(seen.status.has_value()) << other.screen();
        EXPECT_EQ(*seen.status, 1);
        EXPECT_TRUE(seen.message) << other.screen();
        EXPECT_TRUE(seen.step) << other.screen();
    };
    expectRefusedCopy("while the first types a new player");
    EXPECT_EQ(test::fileText(data), bytesBefore);

    // The form typed before the refusal is still there to be written.
    first.sendKeys({"Enter"});
    ASSERT_TRUE(addConfirmed(first)) << first.screen();
    first.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(first, 1)) << first.screen();
    // Leaving the reports menu resets the data file; the first copy keeps it to itself.
    first.sendKeys({"F4"});
    ASSERT_TRUE(first.waitForTextAt(2, 34, "REPORTS Menu")) << first.screen();
    first.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(first, 1)) << first.screen();
    expectRefusedCopy("after the first has reset its data file");
    first.sendKeys({"F5"});
    ASSERT_TRUE(first.waitForTextAt(22, 1, "Invalid key.  Please try again.")) << first.screen();

    first.sendKeys({"Escape"});
    const std::optional<int> status = first.waitForExit();
    ASSERT_TRUE(status.has_value()) << first.screen();
    EXPECT_EQ(*status, 0);
    const std::string bytes = test::fileText(data);
    EXPECT_EQ(bytes.size(), 2u * kRecordSize);
    EXPECT_EQ(nextRecordOf(bytes), std::optional<std::int16_t>(3));
    EXPECT_EQ(lastNames(bytes, 3), std::vector<std::string>{"JORDAN"});

    // The lock went with the first copy.
    TmuxSession later(dir.path());
    EXPECT_TRUE(mainMenuShows(later, 1)) << later.screen();
}

}  // namespace
}  // namespace bsk::e2e
