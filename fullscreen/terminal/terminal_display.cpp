#define NCURSES_WIDECHAR 1
#include "fullscreen/terminal/terminal_display.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "fullscreen/terminal/terminal_attributes.h"
#include "fullscreen/terminal/terminal_keys.h"

namespace bsk {

namespace {

constexpr int kKeyWaitMilliseconds = 200;  // how often a wait for a key looks at the signals
constexpr int kEscapeDelayMilliseconds = 25;
constexpr std::uint8_t kBlankDisplayAttribute = 0x07;
constexpr std::string_view kTooSmallNotice = "Please make the window at least 80 x 25.";
// The signals whose default action ends the process and that come from outside (kill, the
// terminal, timers); SIGPIPE is ignored for the whole run, SIGXFSZ while writing.
constexpr std::array<int, 13> kTerminationSignals = {
    SIGTERM,   SIGHUP,  SIGINT, SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT, SIGXCPU};
// xterm's Ctrl-End sequences, for terminal entries that do not list the key.
constexpr std::array<const char*, 2> kCtrlEndSequences = {"\033[1;5F", "\033[4;5~"};

// The usual sequences of the xterm, VT220 and Linux console families for the keys the
// program uses, bound where the terminal's entry does not have them (a TERM that does not
// match the terminal, as inside tmux or screen) or has them only under an extended name.
struct KeySequence {
    const char* sequence;
    int keyCode;
};
const KeySequence kUsualKeySequences[] = {
    {"\033[1~", KEY_HOME},  {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[7~", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},     {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},
    {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},  {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},
    {"\033[Z", KEY_BTAB},   {"\033OP", KEY_F(1)},   {"\033[11~", KEY_F(1)}, {"\033[[A", KEY_F(1)},
    {"\033OQ", KEY_F(2)},   {"\033[12~", KEY_F(2)}, {"\033[[B", KEY_F(2)},  {"\033OR", KEY_F(3)},
    {"\033[13~", KEY_F(3)}, {"\033[[C", KEY_F(3)},  {"\033OS", KEY_F(4)},   {"\033[14~", KEY_F(4)},
    {"\033[[D", KEY_F(4)},  {"\033[15~", KEY_F(5)}, {"\033[[E", KEY_F(5)},  {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
};

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string terminalType() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "";
}

// The glyphs are sent as UTF-8: a locale of another character set is widened to C.UTF-8 for
// the character type only.
void setCharacterLocale() {
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

// Everything the back end keeps besides the cells.
struct TerminalState {
    SCREEN* screen = nullptr;
    bool ended = false;
    TerminalColours colours = TerminalColours::None;
    KeyDecodingContext keyContext;
    std::deque<std::uint8_t> queuedCodes;

    // What stdscr holds of the cells, to send only the cells that change.
    CellBuffer drawn{};
    bool redrawAll = true;
    bool tooSmall = false;

    // Curses attribute and colour pair of each PC attribute, worked out when first drawn.
    struct Rendition {
        bool known = false;
        attr_t attributes = A_NORMAL;
        short pair = 0;
        bool invisible = false;
        TerminalStyle style;
    };
    std::array<std::array<Rendition, 256>, 2> renditions{};  // [blank][attribute]
    // The rendition each cell of stdscr was drawn with (null before the first drawing).
    std::array<const Rendition*, kCellCount> cellRenditions{};
    std::array<short, 256> pairOfColours{};  // by foreground * 16 + background
    short nextPair = 1;
    // Colour pair 0: the colours the terminal is left in after each update.
    int restingForeground = -1;
    int restingBackground = -1;
    // Outside the 80 x 25 cells the window stays in the colours of a blank PC display.
    short outsidePair = 0;

    // The handlers the program's own replaced, to put back; empty while none is installed.
    std::vector<std::pair<int, struct sigaction>> previousActions;
};

struct TerminalDisplay::State : TerminalState {};

namespace {

using State = TerminalState;

void installSignalHandlers(State& state) {
    clearTerminationSignal();
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for a key wakes up
    std::vector<int> signals(kTerminationSignals.begin(), kTerminationSignals.end());
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    for (const int signal : signals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;  // a signal ignored by whoever started the program stays ignored
        }
        if (sigaction(signal, &action, &previous) == 0) {
            state.previousActions.emplace_back(signal, previous);
        }
    }
}

void restoreSignalHandlers(State& state) {
    for (const auto& [signal, previous] : state.previousActions) {
        sigaction(signal, &previous, nullptr);
    }
    state.previousActions.clear();
}

// The terminal back to its own state and the curses screen freed.
void releaseScreen(State& state) {
    endwin();
    delscreen(state.screen);
    state.screen = nullptr;
    state.ended = true;
    restoreSignalHandlers(state);
}

short colourPair(State& state, int foreground, int background) {
    if (foreground == state.restingForeground && background == state.restingBackground) return 0;
    short& pair = state.pairOfColours[static_cast<std::size_t>(foreground * 16 + background)];
    if (pair == 0 && state.nextPair < COLOR_PAIRS) {
        if (init_pair(state.nextPair, static_cast<short>(foreground),
                      static_cast<short>(background)) == OK) {
            pair = state.nextPair++;
        }
    }
    return pair;
}

const State::Rendition& renditionOf(State& state, bool blank, std::uint8_t attribute) {
    State::Rendition& rendition = state.renditions[blank ? 1 : 0][attribute];
    if (rendition.known) return rendition;
    const TerminalStyle style = cellStyle(blank, attribute, state.colours);
    rendition.attributes = A_NORMAL;
    if (style.bold) rendition.attributes |= A_BOLD;
    if (style.blink) rendition.attributes |= A_BLINK;
    if (style.reverse) rendition.attributes |= A_REVERSE;
    if (style.underline) rendition.attributes |= A_UNDERLINE;
    if (style.foreground >= 0)
        rendition.pair = colourPair(state, style.foreground, style.background);
    rendition.invisible = style.invisible;
    rendition.style = style;
    rendition.known = true;
    return rendition;
}

bool shownBlank(State& state, std::uint8_t character, std::uint8_t attribute) {
    return cp437::toUnicode(character) == U' ' || renditionOf(state, false, attribute).invisible;
}

// A blank that ends no run of text: the plain blank of its background where that is the
// rendition the terminal rests in, otherwise the cell's own, which text after it is likely
// to share.
const State::Rendition& loneBlankRendition(State& state, std::uint8_t attribute) {
    const State::Rendition& plain = renditionOf(state, true, attribute);
    const State::Rendition& own = renditionOf(state, false, attribute);
    return own.invisible || (plain.pair == 0 && plain.attributes == A_NORMAL) ? plain : own;
}

void drawCell(State& state, int cell, std::uint8_t character, bool blank,
              const State::Rendition& rendition) {
    state.cellRenditions[static_cast<std::size_t>(cell)] = &rendition;
    const wchar_t glyph[2] = {blank ? L' ' : static_cast<wchar_t>(cp437::toUnicode(character)),
                              L'\0'};
    cchar_t shownCell;
    setcchar(&shownCell, glyph, rendition.attributes, rendition.pair, nullptr);
    // The string form does not advance the cursor, so the last cell of the window is safe.
    mvwadd_wchnstr(stdscr, cell / kScreenColumns, cell % kScreenColumns, &shownCell, 1);
}

bool sameRendition(const State::Rendition* drawn, const State::Rendition& wanted) {
    return drawn != nullptr && drawn->attributes == wanted.attributes && drawn->pair == wanted.pair;
}

bool windowTooSmall() {
    return LINES < kScreenRows || COLS < kScreenColumns;
}

// Blanks in the colours of a blank PC display on the window outside the 80 x 25 cells (or
// on the whole window).
void paintOutsideCells(const State& state, bool wholeWindow) {
    cchar_t blank;
    const wchar_t glyph[2] = {L' ', L'\0'};
    setcchar(&blank, glyph, A_NORMAL, state.outsidePair, nullptr);
    for (int row = 0; row < LINES; ++row) {
        const int from = wholeWindow || row >= kScreenRows ? 0 : kScreenColumns;
        if (from < COLS) mvwhline_set(stdscr, row, from, &blank, COLS - from);
    }
}

void showTooSmallNotice(const State& state) {
    werase(stdscr);
    paintOutsideCells(state, true);
    wattr_set(stdscr, A_NORMAL, state.outsidePair, nullptr);
    mvwaddnstr(stdscr, 0, 0, kTooSmallNotice.data(), static_cast<int>(kTooSmallNotice.size()));
    // Curses gives cells drawn later without a colour pair of their own the window's pair.
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    clearok(curscr, TRUE);
    wrefresh(stdscr);
}

std::vector<int> ctrlEndKeyCodes() {
    std::vector<int> codes;
    char* const ownSequence = tigetstr(const_cast<char*>("kEND5"));
    if (ownSequence != nullptr && ownSequence != reinterpret_cast<char*>(-1) &&
        *ownSequence != '\0') {
        if (const int code = key_defined(ownSequence); code > 0) codes.push_back(code);
    }
    for (const char* sequence : kCtrlEndSequences) {
        const int code = key_defined(sequence);
        if (code > 0) {
            codes.push_back(code);
            continue;
        }
        if (code < 0) continue;  // a prefix of another key's sequence
        int newCode = codes.empty() ? 0 : codes.front();
        if (newCode == 0) {
            // A key code that no sequence is bound to.
            newCode = KEY_MAX + 1;
            while (char* bound = keybound(newCode, 0)) {
                std::free(bound);
                ++newCode;
            }
        }
        if (define_key(sequence, newCode) == OK) codes.push_back(newCode);
    }
    return codes;
}

void bindUsualKeySequences() {
    for (const KeySequence& key : kUsualKeySequences) {
        // A sequence that the entry binds to a key of its own (such as "kcbt2") is the same
        // key under another name.
        const int bound = key_defined(key.sequence);
        if (bound == 0 || bound > KEY_MAX) define_key(key.sequence, key.keyCode);
    }
}

bool inputGone() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::optional<CursesInput> readInput(int timeoutMilliseconds) {
    wtimeout(stdscr, timeoutMilliseconds);
    wint_t value = 0;
    const int result = wget_wch(stdscr, &value);
    if (result == ERR) return std::nullopt;
    return CursesInput{result == KEY_CODE_YES, static_cast<std::uint32_t>(value)};
}

}  // namespace

TerminalDisplay::TerminalDisplay() : state_(std::make_unique<State>()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("standard input and output must be a terminal");
    }
    setCharacterLocale();
    state_->screen = newterm(nullptr, stdout, stdin);
    if (state_->screen == nullptr) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() + "\"");
    }
    // Without cursor addressing the screens cannot be drawn in place.
    char* const cursorAddress = tigetstr(const_cast<char*>("cup"));
    if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1) ||
        *cursorAddress == '\0') {
        endwin();
        delscreen(state_->screen);
        state_->screen = nullptr;
        throw std::runtime_error("terminal type \"" + terminalType() +
                                 "\" has no cursor addressing");
    }
    // The curses screen exists from here on; a failure while it is set up releases it again
    // (the destructor does not run for a constructor that throws).
    try {
        raw();  // no signals or flow control from keys
        noecho();
        nonl();  // Enter arrives as 13, Ctrl-J as 10
        keypad(stdscr, TRUE);
        set_escdelay(kEscapeDelayMilliseconds);
        curs_set(1);

        // COLORS is known once the colours are started.
        if (has_colors() && !environmentSet("NO_COLOR") && start_color() == OK && COLORS >= 8) {
            state_->colours = COLORS >= 16 ? TerminalColours::Sixteen : TerminalColours::Eight;
            const TerminalStyle resting = terminalStyle(kRestingAttribute, state_->colours);
            if (assume_default_colors(resting.foreground, resting.background) == OK) {
                state_->restingForeground = resting.foreground;
                state_->restingBackground = resting.background;
            }
            const TerminalStyle outside = terminalStyle(kBlankDisplayAttribute, state_->colours);
            state_->outsidePair = colourPair(*state_, outside.foreground, outside.background);
        } else {
            setCurrentMode(kMonochromeMode);
        }

        const char erase = erasechar();
        if (erase != 0 && erase != ERR) {
            state_->keyContext.eraseCharacter = static_cast<unsigned char>(erase);
        }
        state_->keyContext.ctrlEndKeyCodes = ctrlEndKeyCodes();
        bindUsualKeySequences();
        // Curses has its own handlers for these; the program's end goes through main instead.
        installSignalHandlers(*state_);
        state_->tooSmall = windowTooSmall();
    } catch (...) {
        releaseScreen(*state_);
        throw;
    }
}

TerminalDisplay::~TerminalDisplay() {
    restore();
}

std::uint8_t TerminalDisplay::videoMode() const {
    return state_->colours == TerminalColours::None ? kMonochromeMode : currentMode();
}

void TerminalDisplay::bell() {
    if (!state_->ended) beep();
}

void TerminalDisplay::present() {
    State& state = *state_;
    if (state.ended) return;
    if (state.tooSmall) {
        showTooSmallNotice(state);
        return;
    }
    const CellBuffer& current = cells();
    if (state.redrawAll) paintOutsideCells(state, false);
    // Each cell's rendition follows from the cells alone, so that an update leaves the
    // terminal as a whole redraw would. Blanks after text in the same attribute (between
    // the words of a message, the rest of a typed field) share the text's rendition, and other
    // blanks take the one the terminal rests in: no attribute changes around them.
    for (int row = 0; row < kScreenRows; ++row) {
        int textAttribute = -1;  // the attribute of the text that the blanks so far follow
        for (int column = 0; column < kScreenColumns; ++column) {
            const int cell = row * kScreenColumns + column;
            const std::size_t at = cellOffset(row + 1, column + 1);
            const std::uint8_t character = current[at];
            const std::uint8_t attribute = current[at + 1];
            const bool blank = shownBlank(state, character, attribute);
            const State::Rendition* rendition = nullptr;
            if (!blank || textAttribute == attribute) {
                rendition = &renditionOf(state, false, attribute);
                textAttribute = attribute;
            } else {
                rendition = &loneBlankRendition(state, attribute);
                textAttribute = -1;
            }
            const bool changed =
                state.redrawAll || character != state.drawn[at] ||
                attribute != state.drawn[at + 1] ||
                !sameRendition(state.cellRenditions[static_cast<std::size_t>(cell)], *rendition);
            if (changed) drawCell(state, cell, character, blank, *rendition);
        }
    }
    state.drawn = current;
    state.redrawAll = false;
    const CursorPosition position = cursor();
    wmove(stdscr, position.row, position.column);
    wrefresh(stdscr);
}

std::uint8_t TerminalDisplay::readKeyCode() {
    State& state = *state_;
    if (state.ended) throw std::logic_error("key read after the terminal was restored");
    throwIfTerminationRequested();
    if (state.queuedCodes.empty()) present();
    const ReadAtOnce readAtOnce = [] { return readInput(0); };
    while (state.queuedCodes.empty() || state.tooSmall) {
        throwIfTerminationRequested();
        const std::optional<CursesInput> input = readInput(kKeyWaitMilliseconds);
        if (!input) {
            if (inputGone()) throw TerminationRequested{SIGHUP};
            continue;
        }
        if (input->isKeyCode && input->value == KEY_RESIZE) {
            state.tooSmall = windowTooSmall();
            if (state.tooSmall) {
                showTooSmallNotice(state);
            } else {
                // The whole screen again, from the cells.
                werase(stdscr);
                clearok(curscr, TRUE);
                state.redrawAll = true;
                present();
            }
            continue;
        }
        const DosCodes codes = decodeKey(*input, state.keyContext, readAtOnce);
        if (codes.empty()) {
            beep();
            continue;
        }
        // Keys typed while the screen cannot be seen wait until it is shown again.
        state.queuedCodes.insert(state.queuedCodes.end(), codes.begin(), codes.end());
    }
    const std::uint8_t code = state.queuedCodes.front();
    state.queuedCodes.pop_front();
    return code;
}

void TerminalDisplay::restore() {
    if (state_->ended) return;
    present();
    releaseScreen(*state_);
}

}  // namespace bsk
