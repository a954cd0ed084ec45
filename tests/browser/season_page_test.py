#!/usr/bin/python3
"""The season page in a real browser: headless chromium driven by chromedriver.

Builds data files with make_data_file, makes their pages with bsktball export --format html,
serves them from 127.0.0.1 and checks what a reader gets: no request leaves the page, no console error,
every player in each table, sorting by a click, the charts, the phone and print layouts.

    season_page_test.py --make-data-file PATH --bsktball PATH --screenshots DIR
                        [--keep-screenshot PNG] [TestCase ...]
"""

import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ARGS = None
HAWKS = "Hawks".ljust(20)  # stored blank-filled, as the player screen stores it
OWLS = "Owls".ljust(20)
DASH = "\u2013"


def fixture_players():
    """The players of the data file, in record order (ID = position + 2)."""
    players = []
    names = zip(("Adams", "Baker", "Carter", "Diaz", "Evans", "Foster", "Garcia", "Hughes", "Ito",
                 "Jensen", "Kowalski", "Lopez"),
                ("Ava", "Ben", "Cleo", "Dan", "Eli", "Fay", "Gus", "Hana", "Ian", "Jo", "Kai", "Lea"))
    for number, (last, first) in enumerate(names):
        players.append({
            "lastName": last, "firstName": first, "team": HAWKS, "games": 10 + number % 3,
            "ftAttempts": 20 + 2 * number, "ftMade": 11 + number, "fgAttempts": 50 + 5 * number,
            "fgMade": 20 + 2 * number, "threeAttempts": number % 4 * 6, "threeMade": number % 4 * 2,
            "offRebounds": 5 + number, "defRebounds": 10 + 3 * number, "assists": 7 * number % 31,
            "steals": 4 + number % 5, "blocks": number % 3 * 2, "fouls": 12 + number % 6,
            "turnovers": 3 + number % 4})
    players.insert(3, {"lastName": "Moreno", "firstName": "Mia", "team": HAWKS, "games": 10,
                       "ftAttempts": 60, "ftMade": 50, "fgAttempts": 150, "fgMade": 70,
                       "threeAttempts": 50, "threeMade": 20, "offRebounds": 14, "defRebounds": 41,
                       "assists": 38, "steals": 12, "blocks": 3, "fouls": 21, "turnovers": 0})
    # The Owls hold the awkward cases: markup in a name, code page 437 bytes (0x81 is u with
    # diaeresis, 0x1B shows as a left arrow), a player without a game.
    players.insert(1, {"lastName": "Owlish", "firstName": "Olga", "team": OWLS, "games": 3,
                       "ftAttempts": 2, "ftMade": 2})
    players.insert(7, {"lastName": "<script>", "firstName": "&amp; &", "team": OWLS, "games": 4,
                       "ftAttempts": 4, "ftMade": 1, "fgAttempts": 8, "fgMade": 2})
    players.insert(9, {"lastName": "M\u0081ller", "firstName": "Esc\u001b", "team": OWLS,
                       "games": 2, "fgAttempts": 3, "fgMade": 3})
    players.insert(10, {"lastName": "Benchwarmer", "firstName": "Ben", "team": OWLS})
    players.append({"lastName": "Nightly", "team": OWLS, "games": 1, "fgAttempts": 1})
    # Two players of one name in two teams (0x89 is e with diaeresis).
    for team, made in ((HAWKS, 9), (OWLS, 8)):
        players.append({"lastName": "M\u0081ller", "firstName": "Zo\u0089", "team": team,
                        "games": 1, "fgAttempts": 20, "fgMade": made})
    return players


PLAYERS = fixture_players()


def fixture_games():
    """The game log: eight games of the Hawks and three of the Owls, each with a line of every
    player of the team but those without a game on file; the counts vary with the game and the
    player."""
    games = []
    for team, count, opponents in ((HAWKS, 8, ("Eagles", "Lions", "Bears")), (OWLS, 3, ("Hawks",))):
        ids = [index + 2 for index, p in enumerate(PLAYERS)
               if p["team"] == team and p.get("games", 0) > 0]
        for number in range(count):
            lines = [{"id": i, "ftm": (i + number) % 4, "fta": (i + number) % 4 + 1,
                      "fg2m": (i * number) % 5, "fg2a": (i * number) % 5 + 2,
                      "fg3m": (i + 2 * number) % 3, "fg3a": 3, "dreb": i % 4, "ast": number % 3}
                     for i in ids]
            games.append({"date": "2026-%02d-%02d" % (1 + number // 4, 3 + 6 * (number % 4)),
                          "team": team.rstrip(), "opponent": opponents[number % len(opponents)],
                          "site": ("home", "away")[number % 2], "opponentScore": 40 + 7 * number,
                          "kind": "playoff" if number == count - 1 else "regular",
                          "lines": lines})
    return games


GAMES = fixture_games()


def line_points(line):
    return line["ftm"] + 2 * line["fg2m"] + 3 * line["fg3m"]


def expected(team):
    """(ID, last name, first name) of the players of the team (None: all), in ID order."""
    shown = {"M\u0081ller": "M\u00fcller", "Esc\u001b": "Esc\u2190", "Zo\u0089": "Zo\u00eb"}
    return [(str(index + 2), shown.get(p["lastName"], p["lastName"]),
             shown.get(p.get("firstName", ""), p.get("firstName", "")))
            for index, p in enumerate(PLAYERS) if team is None or p["team"] == team.ljust(20)]


def id_of(last_name):
    return str(2 + [p["lastName"] for p in PLAYERS].index(last_name))


class Site:
    """A directory of pages served from 127.0.0.1 on a free port."""

    def __init__(self, root):
        handler = functools.partial(QuietHandler, directory=root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        return "http://127.0.0.1:%d/%s.html" % (self.server.server_address[1], name)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def export_page(directory, team=None, options=()):
    """bsktball -C DIRECTORY export --format html [--team TEAM] [OPTIONS]: its exit status and
    output."""
    command = [ARGS.bsktball, "-C", directory, "export", "--format", "html"]
    if team is not None:
        command += ["--team", team]
    return subprocess.run(command + list(options), capture_output=True, timeout=60)


def make_site_pages(root, games=None):
    """The data file of the fixture (with the game log of games, if any) and its pages:
    all.html, hawks.html, owls.html and all-min-games.html (--min-games 11)."""
    data = os.path.join(root, "data")
    players_json = os.path.join(root, "players.json")
    with open(players_json, "w", encoding="utf-8") as out:
        json.dump(PLAYERS, out)
    command = [ARGS.make_data_file, players_json, data]
    if games is not None:
        games_json = os.path.join(root, "games.json")
        with open(games_json, "w", encoding="utf-8") as out:
            json.dump(games, out)
        command.append(games_json)
    subprocess.run(command, check=True)
    pages = os.path.join(root, "site")
    os.makedirs(pages)
    for name, team, options in (("all", None, ()), ("hawks", "Hawks", ()), ("owls", "Owls", ()),
                                ("all-min-games", None, ("--min-games", "11"))):
        result = export_page(data, team, options)
        if result.returncode != 0:
            raise RuntimeError("page command failed: %s" % result.stderr.decode())
        with open(os.path.join(pages, name + ".html"), "wb") as out:
            out.write(result.stdout)
    return pages


def start_browser(profile, width=1280, height=900, phone=False, script=True):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--no-default-browser-check", "--hide-scrollbars",
                     "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height)):
        options.add_argument(argument)
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0},
            "userAgent": "Mozilla/5.0 (Linux; Android 13; Pixel 7) Mobile"})
    if not script:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class BrowserCase(unittest.TestCase):
    """A site of the fixture's pages and a desktop browser, shared by the tests of a class."""

    browser_options = {}
    games = None  # the game log of the pages

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="bsktball-browser-")
        cls.site = Site(make_site_pages(cls.root, cls.games))
        cls.driver = start_browser(os.path.join(cls.root, "profile"), **cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.site.close()
        shutil.rmtree(cls.root, ignore_errors=True)

    def load(self, name):
        self.driver.get_log("performance")  # drop what earlier pages logged
        self.driver.get_log("browser")
        self.driver.get(self.site.url(name))
        return self.site.url(name)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def tables(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "table.stats")

    def column_index(self, table, label):
        heads = [th.text.strip(" \u25B2\u25BC") for th in
                 table.find_elements(By.CSS_SELECTOR, "thead th")]
        return heads.index(label)

    def column(self, table, label):
        """The sort keys of a column, top to bottom: numbers (None for a dash) or texts."""
        return self.js("""
            const [table, index] = arguments;
            const numeric = table.tHead.rows[0].cells[index].classList.contains('n');
            return Array.from(table.tBodies[0].rows, row => {
              const cell = row.cells[index];
              if (!numeric) return cell.textContent;
              if (cell.textContent === '\u2013') return null;
              return parseFloat(cell.dataset.v ?? cell.textContent);
            });""", table, self.column_index(table, label))

    def rows(self, table):
        """(ID, last name, first name) of every body row."""
        return [tuple(row) for row in self.js(
            "return Array.from(arguments[0].tBodies[0].rows,"
            " r => [0, 1, 2].map(i => r.cells[i].textContent));", table)]

    def check_not_blank(self, png, width):
        image = Image.open(png).convert("RGB")
        self.assertGreaterEqual(image.width, width)
        pixels = image.width * image.height
        colours = image.getcolors(maxcolors=pixels)
        white = max(count for count, colour in colours if colour == (255, 255, 255)) \
            if any(colour == (255, 255, 255) for _, colour in colours) else 0
        self.assertGreater(len(colours), 16, png)  # text, bars, lines: many colours
        self.assertLess(white / pixels, 0.97, png)  # something is drawn


class PageLoads(BrowserCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A new browser's first page loads the browser's own chrome:// resources too: one load
        # before the checks, so that each sees its page's requests alone.
        cls.driver.get(cls.site.url("all"))

    def check_load(self, name):
        url = self.load(name)
        requests = [json.loads(entry["message"])["message"] for entry in
                    self.driver.get_log("performance")]
        urls = [m["params"]["request"]["url"] for m in requests
                if m["method"] == "Network.requestWillBeSent"]
        self.assertEqual(urls, [url], "requests of %s" % name)
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
        self.assertEqual([e for e in self.driver.get_log("browser")], [], name)
        self.assertEqual(self.js("return document.readyState"), "complete")

    def test_no_request_leaves_the_page_and_no_console_error(self):
        for name in ("all", "hawks", "owls"):
            with self.subTest(page=name):
                self.check_load(name)

    def test_title_and_date(self):
        self.load("hawks")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "Hawks")
        self.assertEqual(self.driver.title, "Hawks: season statistics")
        self.assertRegex(self.driver.find_element(By.CSS_SELECTOR, ".subtitle time")
                         .get_attribute("datetime"), r"^\d{4}-\d\d-\d\d$")
        self.load("all")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "All players")

class Tables(BrowserCase):
    def test_every_selected_player_is_in_each_table_in_id_order(self):
        for name, team in (("all", None), ("hawks", "Hawks"), ("owls", "Owls")):
            self.load(name)
            tables = self.tables()
            self.assertEqual(len(tables), 3)
            for table in tables:
                with self.subTest(page=name, table=table.get_attribute("id")):
                    self.assertEqual(self.rows(table), expected(team))
                    self.assertEqual(table.find_element(By.CSS_SELECTOR, "tfoot th").text,
                                     "Totals")

    def test_names_show_literally(self):
        self.load("owls")
        rows = self.rows(self.tables()[0])
        self.assertIn((id_of("<script>"), "<script>", "&amp; &"), rows)
        self.assertIn((id_of("M\u0081ller"), "M\u00fcller", "Esc\u2190"), rows)
        self.assertEqual(self.js("return document.scripts.length"), 1)
        labels = [t.text for t in
                  self.driver.find_elements(By.CSS_SELECTOR, "#shooting-chart text.label")]
        self.assertIn("<script>, &amp; &", labels)

    def test_undefined_values_are_a_dash(self):
        self.load("owls")
        offensive = self.tables()[0]
        index = [r[1] for r in self.rows(offensive)].index("Benchwarmer")
        for label in ("FT%", "2P%", "3P%", "FG%", "eFG%", "TS%"):
            self.assertIsNone(self.column(offensive, label)[index], label)
        self.assertEqual(self.column(offensive, "FTA")[index], 0)


class WithoutScript(BrowserCase):
    browser_options = {"script": False}

    def test_the_page_is_complete_in_id_order(self):
        self.load("all")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "th.sortable"), [])  # no script
        for table in self.tables():
            self.assertEqual(self.rows(table), expected(None))
        self.assertGreater(len(self.driver.find_elements(By.CSS_SELECTOR, "rect.bar")), 0)


class Sorting(BrowserCase):
    def ordered(self, keys, descending):
        """Numbers high to low (or low to high), dashes last."""
        numbers = [key for key in keys if key is not None]
        self.assertEqual(keys, sorted(numbers, reverse=descending) + [None] * keys.count(None))

    def click(self, table, label):
        table.find_elements(By.CSS_SELECTOR, "thead th")[self.column_index(table, label)].click()

    def test_a_click_sorts_and_again_reverses(self):
        self.load("hawks")
        for table_index, label in ((0, "FT%"), (2, "PPG"), (2, "AST/TOV"), (1, "BLK")):
            with self.subTest(column=label):
                table = self.tables()[table_index]
                players = sorted(self.rows(table))
                self.click(table, label)
                keys = self.column(table, label)
                self.ordered(keys, descending=True)
                self.assertGreater(keys.count(None) + len(set(keys)), 2)  # something to sort
                head = table.find_elements(By.CSS_SELECTOR, "thead th")[
                    self.column_index(table, label)]
                self.assertEqual(head.get_attribute("aria-sort"), "descending")
                self.click(table, label)
                self.ordered(self.column(table, label), descending=False)
                self.assertEqual(head.get_attribute("aria-sort"), "ascending")
                self.assertEqual(sorted(self.rows(table)), players)
                self.assertEqual(table.find_element(By.CSS_SELECTOR, "tfoot th").text, "Totals")

    def test_texts_sort_alphabetically_and_id_restores_the_order(self):
        self.load("all")
        table = self.tables()[1]
        self.click(table, "Last name")
        names = self.column(table, "Last name")
        self.assertEqual(names, sorted(names, key=str.casefold))
        self.click(table, "Last name")
        self.assertEqual(self.column(table, "Last name"), sorted(names, key=str.casefold,
                                                                 reverse=True))
        self.click(table, "ID")  # highest ID first, then back to the page's order
        self.click(table, "ID")
        self.assertEqual(self.rows(table), expected(None))

    def test_keyboard_sorts_too(self):
        self.load("hawks")
        table = self.tables()[2]
        head = table.find_elements(By.CSS_SELECTOR, "thead th")[self.column_index(table, "PTS")]
        head.send_keys(Keys.ENTER)
        self.ordered(self.column(table, "PTS"), descending=True)


class Charts(BrowserCase):
    def bars(self, chart):
        return self.js("""return Array.from(document.querySelectorAll(arguments[0] + ' rect.bar'),
            bar => [bar.dataset.id, bar.getBBox().width, bar.getBoundingClientRect().width]);""",
                       chart)

    def test_points_chart_has_up_to_ten_bars_and_the_leader_is_longest(self):
        for name in ("all", "hawks", "owls"):
            with self.subTest(page=name):
                self.load(name)
                personal = self.tables()[2]
                ids = [row[0] for row in self.rows(personal)]
                points = dict(zip(ids, self.column(personal, "PPG")))
                defined = [i for i in ids if points[i] is not None]
                bars = self.bars("#points-chart")
                self.assertEqual(len(bars), min(10, len(defined)))
                leader = max(defined, key=lambda i: (points[i], -int(i)))
                self.assertEqual(bars[0][0], leader)
                widths = [bar[1] for bar in bars]
                self.assertEqual(widths, sorted(widths, reverse=True))
                self.assertGreater(bars[0][2], 0)
                if len(bars) > 1:
                    self.assertGreater(bars[0][1], bars[-1][1])
                self.assertEqual([b[0] for b in bars],
                                 sorted(defined, key=lambda i: (-points[i], int(i)))[:10])

    def test_points_bars_are_labelled_with_name_and_value(self):
        self.load("hawks")
        texts = [t.text for t in self.driver.find_elements(By.CSS_SELECTOR, "#points-chart text")]
        self.assertEqual(texts[0], "Moreno, Mia")
        personal = self.tables()[2]
        row = [r[1] for r in self.rows(personal)].index("Moreno")
        shown = personal.find_elements(By.CSS_SELECTOR, "tbody tr")[row].find_elements(
            By.TAG_NAME, "td")[self.column_index(personal, "PPG")].text
        self.assertEqual(texts[1], shown)

    def test_players_of_one_name_are_told_apart_by_their_team(self):
        self.load("all")
        for chart in ("#points-chart", "#shooting-chart"):
            labels = [t.text for t in
                      self.driver.find_elements(By.CSS_SELECTOR, chart + " text.label")]
            with self.subTest(chart=chart):
                self.assertIn("M\u00fcller, Zo\u00eb (Hawks)", labels)
                self.assertIn("M\u00fcller, Zo\u00eb (Owls)", labels)
                self.assertEqual(len(labels), len(set(labels)))
        self.load("hawks")  # one team: the names alone
        labels = [t.text for t in
                  self.driver.find_elements(By.CSS_SELECTOR, "#shooting-chart text.label")]
        self.assertIn("M\u00fcller, Zo\u00eb", labels)

    def test_min_games_leaves_players_with_fewer_out_of_the_leader_chart(self):
        self.load("all-min-games")
        personal = self.tables()[2]
        ids = [row[0] for row in self.rows(personal)]
        games = dict(zip(ids, self.column(personal, "G")))
        points = dict(zip(ids, self.column(personal, "PPG")))
        shown = [bar[0] for bar in self.bars("#points-chart")]
        kept = sorted((i for i in ids if games[i] >= 11 and points[i] is not None),
                      key=lambda i: (-points[i], int(i)))[:10]
        self.assertEqual(shown, kept)
        self.assertTrue(all(games[i] >= 11 for i in shown))
        self.assertLess(len(kept), len([i for i in ids if points[i] is not None]))
        self.load("all")  # the default, 1: everyone with a game
        self.assertIn(id_of("Nightly"), [bar[0] for bar in self.bars("#points-chart")] +
                      [i for i in ids if points[i] is not None][10:])

    def test_shooting_chart_has_a_bar_for_every_defined_percentage(self):
        for name in ("all", "hawks", "owls"):
            with self.subTest(page=name):
                self.load(name)
                offensive = self.tables()[0]
                defined = sum(key is not None for label in ("FT%", "FG%", "3P%")
                              for key in self.column(offensive, label))
                self.assertEqual(len(self.bars("#shooting-chart")), defined)


class GameLogs(BrowserCase):
    """The pages of a data file with a game log, read without the script: the games and the
    record, each player's game log, the chart of points over the games, the totals per game."""

    browser_options = {"script": False}
    games = GAMES

    def team_games(self, team):
        return [g for g in GAMES if team is None or g["team"] == team]

    def test_the_games_and_the_record(self):
        for name, team in (("hawks", "Hawks"), ("owls", "Owls")):
            with self.subTest(page=name):
                self.load(name)
                rows = self.js("return Array.from(document.querySelectorAll('table.games tbody tr'),"
                               " r => Array.from(r.cells, c => c.textContent));")
                games = self.team_games(team)
                self.assertEqual([r[1] for r in rows], [g["date"] for g in games])
                wins = losses = 0
                for row, game in zip(rows, games):
                    points = sum(line_points(line) for line in game["lines"])
                    result = "W" if points > game["opponentScore"] else "L"
                    wins, losses = wins + (result == "W"), losses + (result == "L")
                    self.assertEqual(row[2], ("vs " if game["site"] == "home" else "at ") +
                                     game["opponent"])
                    self.assertEqual(row[4], "%s %d\u2013%d" % (result, points,
                                                                 game["opponentScore"]))
                    self.assertEqual(row[5], str(len(game["lines"])))
                record = self.driver.find_element(By.CSS_SELECTOR, "p.record strong").text
                self.assertEqual(record, "%d\u2013%d" % (wins, losses))
                self.assertIn("\u00b7 %d games" % len(games),
                              self.driver.find_element(By.CSS_SELECTOR, ".subtitle").text)
        self.load("all")  # several teams: a record each
        records = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "ul.record li")]
        self.assertEqual([r.split(":")[0] for r in records], ["Hawks", "Owls"])
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "table.games tbody tr")),
                         len(GAMES))

    def test_each_players_game_log_opens_without_the_script(self):
        self.load("hawks")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "th.sortable"), [])
        logs = self.driver.find_elements(By.CSS_SELECTOR, "details.game-log")
        with_lines = sorted({line["id"] for g in self.team_games("Hawks") for line in g["lines"]})
        self.assertEqual([d.get_attribute("id") for d in logs], ["log-%d" % i for i in with_lines])
        first = logs[0]
        table = first.find_element(By.CSS_SELECTOR, "table.log")
        shown = "return arguments[0].checkVisibility()"
        self.assertFalse(self.js(shown, table))  # closed until its summary is clicked
        first.find_element(By.TAG_NAME, "summary").click()
        self.assertTrue(self.js(shown, table))
        rows = self.js("return Array.from(arguments[0].tBodies[0].rows,"
                       " r => [r.cells[0].textContent, r.cells[3].textContent]);", table)
        player = with_lines[0]
        expected_rows = [[g["date"], str(line_points(line))] for g in self.team_games("Hawks")
                         for line in g["lines"] if line["id"] == player]
        self.assertEqual(rows, expected_rows)

    def test_points_over_the_games_of_the_top_scorers(self):
        self.load("hawks")
        personal = self.tables()[2]
        ids = [row[0] for row in self.rows(personal)]
        points = dict(zip(ids, self.column(personal, "PPG")))
        series = self.js("""return Array.from(document.querySelectorAll(
            '#game-points-chart g.series'), g => [g.dataset.id,
            g.querySelector('polyline').points.length, g.querySelectorAll('circle').length,
            g.getBoundingClientRect().width]);""")
        leaders = sorted((i for i in ids if points[i] is not None),
                         key=lambda i: (-points[i], int(i)))[:5]
        self.assertEqual([s[0] for s in series], leaders)
        for player, count, circles, width in series:
            played = sum(1 for g in self.team_games("Hawks") for line in g["lines"]
                         if str(line["id"]) == player)
            self.assertEqual((count, circles), (played, played), player)
            self.assertGreater(width, 100)
        legend = [li.text for li in
                  self.driver.find_elements(By.CSS_SELECTOR, "#game-points-chart .legend li")]
        self.assertEqual(len(legend), len(series))

    def test_the_totals_per_game_are_per_team_game(self):
        self.load("hawks")
        personal = self.tables()[2]
        totals = self.js("return Array.from(arguments[0].tFoot.rows[0].cells, c => c.textContent);",
                         personal)
        heads = [th.text.strip(" \u25B2\u25BC") for th in
                 personal.find_elements(By.CSS_SELECTOR, "thead th")]
        # The foot's first cell spans the four player columns.
        value = {label: totals[index - 3] for index, label in enumerate(heads) if index >= 4}
        games = len(self.team_games("Hawks"))
        self.assertEqual(value["G"], str(games))
        self.assertEqual(value["PPG"], "%.1f" % (int(value["PTS"]) / games))


class CommandLine(unittest.TestCase):
    """What bsktball export --format html does with bad input and with --output."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="bsktball-export-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def data_file(self, data):
        path = os.path.join(self.root, "BSKTBALL.DAT")
        with open(path, "wb") as out:
            out.write(data)
        return path

    def check_failure(self, result, reason):
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode(), "bsktball: BSKTBALL.DAT: %s\n" % reason)

    def test_a_damaged_or_missing_data_file_gives_the_error_and_no_page(self):
        self.check_failure(export_page(self.root), "File not found")
        self.data_file(b"\x03\x00CONTROL")  # less than a record: no control record
        self.check_failure(export_page(self.root), "Illegal Block")
        self.check_failure(export_page(self.root, "Hawks"), "Illegal Block")
        page = os.path.join(self.root, "page.html")
        result = subprocess.run([ARGS.bsktball, "-C", self.root, "export", "--format", "html",
                                 "--output", page], capture_output=True, timeout=60)
        self.check_failure(result, "Illegal Block")
        self.assertFalse(os.path.exists(page))

    def test_a_team_without_players_gives_no_page_but_the_closest_team(self):
        subprocess.run([ARGS.make_data_file, self.players_json(), self.root], check=True)
        page = os.path.join(self.root, "nobody.html")
        for team, hint in (("Nobody", "bsktball teams lists the teams on file"),
                           ("hawks", "did you mean: Hawks?")):
            result = subprocess.run([ARGS.bsktball, "-C", self.root,
                                     "export", "--format", "html", "--team", team,
                                     "--output", page], capture_output=True, timeout=60)
            self.assertEqual((result.returncode, result.stdout), (1, b""))
            self.assertEqual(result.stderr.decode(),
                             'bsktball: no player is on team "%s"\n%s\n' % (team, hint))
            self.assertFalse(os.path.exists(page))

    def test_a_file_without_players_gives_the_page_that_says_so(self):
        players_json = os.path.join(self.root, "none.json")
        with open(players_json, "w", encoding="utf-8") as out:
            json.dump([], out)
        subprocess.run([ARGS.make_data_file, players_json, self.root], check=True)
        result = export_page(self.root)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertIn(b'<p class="none" id="no-players">There are no players on file.</p>',
                      result.stdout)
        # A team, where there is none, is a failed job.
        result = export_page(self.root, "Hawks")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr, b'bsktball: no player is on team "Hawks"\n'
                                        b'bsktball teams lists the teams on file\n')

    def test_output_writes_the_page_to_a_file(self):
        subprocess.run([ARGS.make_data_file, self.players_json(), self.root], check=True)
        page = os.path.join(self.root, "hawks.html")
        result = subprocess.run([ARGS.bsktball, "-C", self.root, "export", "--format", "html",
                                 "--team", "Hawks", "--output", page],
                                capture_output=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        with open(page, "rb") as written:
            self.assertEqual(written.read(), export_page(self.root, "Hawks").stdout)

    def test_an_unknown_format_is_a_usage_error(self):
        result = subprocess.run([ARGS.bsktball, "-C", self.root, "export", "--format", "htm"],
                                capture_output=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertIn(b"csv|json|html", result.stderr)

    def players_json(self):
        path = os.path.join(self.root, "players.json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(PLAYERS, out)
        return path


def league_teams():
    """Three teams' files of the league: (directory, players, games). Each team plays four games,
    the last without the opponent's score; the players score with their ID and the game."""
    teams = []
    for number, (team, wins) in enumerate((("Lions", 3), ("Hawks", 1), ("Eagles", 2))):
        players = [{"lastName": "%s%d" % (team[:3], index), "firstName": "P", "team": team.ljust(20),
                    "games": 4, "ftAttempts": 10 + index, "ftMade": 5 + index + number,
                    "fgAttempts": 30, "fgMade": 10 + 2 * index}
                   for index in range(3 + number)]
        games = []
        for game in range(4):
            lines = [{"id": index + 2, "ftm": index + game, "fta": index + game + 1,
                      "fg2m": 2 + number, "fg2a": 6} for index in range(len(players))]
            points = sum(line_points(dict(line, fg3m=0)) for line in lines)
            entry = {"date": "2026-01-%02d" % (3 + 7 * game), "team": team,
                     "opponent": "Rivals", "lines": lines}
            if game < 3:
                entry["opponentScore"] = points - 1 if game < wins else points + 1
            games.append(entry)
        teams.append((team.lower(), players, games, wins))
    return teams


class League(BrowserCase):
    """The season page of three teams' files: the standings, the team totals, the leaders
    across the league; a click sorts."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="bsktball-browser-")
        cls.teams = league_teams()
        command = [ARGS.bsktball, "-C", cls.root, "export", "--format", "html"]
        for directory, players, games, _ in cls.teams:
            for name, content in (("players.json", players), ("games.json", games)):
                with open(os.path.join(cls.root, directory + "-" + name), "w",
                          encoding="utf-8") as out:
                    json.dump(content, out)
            subprocess.run([ARGS.make_data_file, os.path.join(cls.root, directory + "-players.json"),
                            os.path.join(cls.root, directory),
                            os.path.join(cls.root, directory + "-games.json")], check=True)
            command += ["--data", directory]
        pages = os.path.join(cls.root, "site")
        os.makedirs(pages)
        result = subprocess.run(command, capture_output=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError("page command failed: %s" % result.stderr.decode())
        with open(os.path.join(pages, "league.html"), "wb") as out:
            out.write(result.stdout)
        cls.site = Site(pages)
        cls.driver = start_browser(os.path.join(cls.root, "profile"))

    def cells(self, selector):
        return self.js("return Array.from(document.querySelectorAll(arguments[0] + ' tbody tr'),"
                       " r => Array.from(r.cells, c => c.textContent));", selector)

    def test_the_standings_render_in_order_of_win_percentage(self):
        self.load("league")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text,
                         "Lions, Hawks, Eagles")
        self.assertEqual([e for e in self.driver.get_log("browser")], [])
        rows = self.cells("table.standings")
        self.assertEqual([row[0] for row in rows], ["Lions", "Eagles", "Hawks"])
        heads = [th.text.strip(" \u25B2\u25BC") for th in
                 self.driver.find_elements(By.CSS_SELECTOR, "table.standings thead th")]
        self.assertEqual(heads, ["Team", "G", "W", "L", "Pct", "PF", "PA", "Diff", "No score"])
        for directory, _, games, wins in self.teams:
            row = [r for r in rows if r[0].lower() == directory][0]
            scored = [g for g in games if "opponentScore" in g]
            points = sum(sum(line_points(dict(l, fg3m=0)) for l in g["lines"]) for g in scored)
            against = sum(g["opponentScore"] for g in scored)
            with self.subTest(team=directory):
                self.assertEqual(row[1:4], ["4", str(wins), str(3 - wins)])
                self.assertEqual(row[5:7], [str(points), str(against)])
                self.assertEqual(row[8], "1")
        self.assertTrue(self.driver.find_element(By.ID, "no-score").text.startswith(
            "3 games have no opponent's score"))

    def test_team_totals_and_the_leaders_across_the_league(self):
        self.load("league")
        rows = self.cells("table.team-totals")
        self.assertEqual([row[0] for row in rows], ["Lions", "Hawks", "Eagles"])
        for row, (_, players, _, _) in zip(rows, self.teams):
            points = sum(p["ftMade"] + 2 * p["fgMade"] for p in players)
            self.assertEqual(row[1:3], ["4", str(points)])
            self.assertAlmostEqual(float(row[3]), points / 4, delta=0.05)  # per team game
        # Every file's players in the tables; the leaders of all of them, named with the team.
        self.assertEqual(len(self.rows(self.tables()[0])),
                         sum(len(players) for _, players, _, _ in self.teams))
        labels = [t.text for t in
                  self.driver.find_elements(By.CSS_SELECTOR, "#points-chart text.label")]
        self.assertEqual(len(labels), 10)
        self.assertEqual(labels[0], "Eag4, P (Eagles)")  # the most points per game
        self.assertEqual({label.split("(")[1] for label in labels},
                         {"Lions)", "Hawks)", "Eagles)"})

    def test_on_a_phone_the_league_needs_no_sideways_scrolling_of_the_page(self):
        driver = start_browser(os.path.join(self.root, "profile-phone"), width=390, height=844,
                               phone=True)
        self.addCleanup(driver.quit)
        driver.get(self.site.url("league"))
        self.assertLessEqual(driver.execute_script(
            "return document.documentElement.scrollWidth"), 390)
        for box in driver.find_elements(By.CSS_SELECTOR, "#standings .scroll, #team-totals .scroll"):
            self.assertLessEqual(box.rect["x"] + box.rect["width"], 390)

    def test_a_click_sorts_the_standings_and_the_team_totals(self):
        self.load("league")
        for selector, label in (("table.standings", "PF"), ("table.team-totals", "PTS")):
            with self.subTest(table=selector):
                table = self.driver.find_element(By.CSS_SELECTOR, selector)
                table.find_elements(By.CSS_SELECTOR, "thead th")[
                    self.column_index(table, label)].click()
                keys = self.column(table, label)
                self.assertEqual(keys, sorted(keys, reverse=True))
                self.assertNotEqual(keys, list(reversed(keys)))  # something to sort
                table.find_elements(By.CSS_SELECTOR, "thead th")[
                    self.column_index(table, "Team")].click()
                names = self.column(table, "Team")
                self.assertEqual(names, sorted(names))


class Layout(unittest.TestCase):
    """Desktop, phone and print layouts, and the screenshots."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="bsktball-browser-")
        cls.site = Site(make_site_pages(cls.root, GAMES))
        os.makedirs(ARGS.screenshots, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()
        shutil.rmtree(cls.root, ignore_errors=True)

    def browser(self, name, **options):
        driver = start_browser(os.path.join(self.root, "profile-" + name), **options)
        self.addCleanup(driver.quit)
        return driver

    check_not_blank = BrowserCase.check_not_blank

    def test_desktop_screenshot(self):
        driver = self.browser("desktop", width=1280, height=900)
        driver.get(self.site.url("hawks"))
        png = os.path.join(ARGS.screenshots, "season-page-desktop.png")
        driver.save_screenshot(png)
        self.check_not_blank(png, 1280)
        if ARGS.keep_screenshot:
            shutil.copyfile(png, ARGS.keep_screenshot)

    def test_phone_width_needs_no_sideways_scrolling_of_the_page(self):
        driver = self.browser("phone", width=390, height=844, phone=True)
        driver.get(self.site.url("all"))
        self.assertEqual(driver.execute_script("return window.innerWidth"), 390)
        self.assertLessEqual(driver.execute_script(
            "return document.documentElement.scrollWidth"), 390)
        for chart in driver.find_elements(By.CSS_SELECTOR, "figure.chart svg"):
            self.assertLessEqual(chart.rect["x"] + chart.rect["width"], 390)
        # Wide tables scroll inside their box.
        for box in driver.find_elements(By.CSS_SELECTOR, ".scroll"):
            self.assertEqual(box.value_of_css_property("overflow-x"), "auto")
            self.assertLessEqual(box.rect["x"] + box.rect["width"], 390)
        png = os.path.join(ARGS.screenshots, "season-page-phone.png")
        driver.save_screenshot(png)
        self.check_not_blank(png, 390)

    def test_the_tables_fit_their_box_on_a_wide_screen(self):
        driver = self.browser("wide", width=1920, height=1000)
        driver.get(self.site.url("all"))
        for box in driver.find_elements(By.CSS_SELECTOR, "section > .scroll"):
            with self.subTest(table=box.find_element(By.TAG_NAME, "table").get_attribute("class")):
                self.assertLessEqual(driver.execute_script(
                    "return arguments[0].scrollWidth - arguments[0].clientWidth", box), 0)
        offensive = driver.find_element(By.CSS_SELECTOR, "#offensive .scroll")
        heads = offensive.find_elements(By.CSS_SELECTOR, "thead th")
        last = [th for th in heads if th.text.strip(" \u25B2\u25BC") == "AST"][0]
        self.assertLessEqual(last.rect["x"] + last.rect["width"],
                             offensive.rect["x"] + offensive.rect["width"])

    def test_on_a_phone_the_names_stay_in_view_as_a_table_scrolls(self):
        driver = self.browser("phone-scroll", width=390, height=844, phone=True)
        driver.get(self.site.url("all"))
        box = driver.find_element(By.CSS_SELECTOR, "#offensive .scroll")
        self.assertGreater(driver.execute_script(
            "return arguments[0].scrollWidth - arguments[0].clientWidth", box), 100)
        driver.execute_script("arguments[0].scrollIntoView();"
                              "arguments[0].scrollLeft = arguments[0].scrollWidth", box)
        self.assertGreater(driver.execute_script("return arguments[0].scrollLeft", box), 100)
        # In each row in view: the ID and the last name inside the box, and on top there.
        seen = driver.execute_script("""
            const box = arguments[0], area = box.getBoundingClientRect();
            return Array.from(box.querySelectorAll('tbody tr'))
              .filter(row => row.getBoundingClientRect().bottom <= innerHeight)
              .map(row => [row.cells[0], row.cells[1]].every(cell => {
                const rect = cell.getBoundingClientRect();
                const hit = document.elementFromPoint((rect.left + rect.right) / 2,
                                                      (rect.top + rect.bottom) / 2);
                return rect.left >= area.left && rect.right <= area.right &&
                       (hit === cell || cell.contains(hit));
              }));""", box)
        self.assertGreater(len(seen), 3)
        self.assertEqual(seen, [True] * len(seen))
        # The numbers scroll on: the first name is out of the box.
        first_name = driver.execute_script(
            "return arguments[0].querySelector('tbody tr').cells[2].getBoundingClientRect().right"
            " <= arguments[0].getBoundingClientRect().left", box)
        self.assertTrue(first_name)

    def test_print_layout_cuts_no_table(self):
        # A4 landscape less 10 mm margins: 277 mm = 1047 CSS pixels.
        driver = self.browser("print", width=1047, height=800)
        driver.get(self.site.url("all"))
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        width = driver.execute_script("return document.documentElement.clientWidth")
        self.assertLessEqual(width, 1047)
        for table in driver.find_elements(By.CSS_SELECTOR, "table.stats"):
            right = driver.execute_script(
                "return arguments[0].getBoundingClientRect().right", table)
            self.assertLessEqual(right, width, table.get_attribute("outerHTML")[:80])
        # Heads repeated on every page, the totals only once at the end.
        self.assertEqual(driver.execute_script(
            "return getComputedStyle(document.querySelector('thead')).display"),
            "table-header-group")
        self.assertEqual(driver.execute_script(
            "return getComputedStyle(document.querySelector('tfoot')).display"),
            "table-row-group")
        pdf = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})
        self.assertGreater(len(pdf["data"]), 1000)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--make-data-file", required=True)
    parser.add_argument("--bsktball", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--keep-screenshot")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
