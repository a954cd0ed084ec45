/*
 * Gives the season page its look and its sorting, each as a raw string literal. The script turns
 * the heads of every stats or sortable table into sort controls; a head of class n sorts by
 * number, reading a cell's data-v before its text. The current order is kept in the head's
 * aria-sort, from which the style sheet draws the arrow. Only rows of the first table body move,
 * so totals in a tfoot stay in place. Class names, data-v and aria-sort tie the page's HTML to
 * both texts, so they have to change together.
 */
#pragma once
// The style sheet and the script that the season page carries inline.

#include <string_view>

namespace bsk {

// The pinned columns rest on matching numbers: the ID column is 3.5rem wide and the last name
// sticks at left 3.5rem, so changing one alone makes them overlap or leaves a gap. Pinned cells
// need their own background, with the stripe repeated for even rows, or the cells scrolling
// beneath would show through; their heads take z-index 2 to stay above the pinned body cells at 1.
// Body cells from the fifth on are right-aligned by position, so a column added before them shifts
// that. Print undoes the pinning and the scrolling and leaves out game logs that are closed.
inline constexpr std::string_view kSeasonPageStyle = R"css(
:root { --ink: #1b1f24; --muted: #5b636b; --line: #d0d7de; --head: #eef1f4; --stripe: #f7f8fa;
  --points: #2f6fb0; --ft: #2f6fb0; --fg: #d9822b; --p3: #3a9a5b; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 100rem; padding: 1rem; color: var(--ink); background: #fff;
  font: 15px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif; }
h1 { font-size: 1.6rem; margin: 0 0 .2rem; overflow-wrap: anywhere; }
h2 { font-size: 1.2rem; margin: 1.6rem 0 .5rem; }
.subtitle { margin: 0 0 1rem; color: var(--muted); }
.charts { display: grid; gap: 1.5rem; grid-template-columns: repeat(auto-fit, minmax(min(100%, 24rem), 1fr)); }
figure { margin: 0; }
figcaption { font-weight: 600; margin-bottom: .4rem; }
svg { display: block; width: 100%; height: auto; }
svg text { font: 13px system-ui, -apple-system, "Segoe UI", Roboto, Arial, sans-serif; fill: var(--ink); }
svg .head { font-weight: 600; }
svg .none { fill: var(--muted); }
svg .scale { stroke: var(--line); }
.points { fill: var(--points); } .ft { fill: var(--ft); } .fg { fill: var(--fg); } .p3 { fill: var(--p3); }
.scroll { overflow-x: auto; border: 1px solid var(--line); border-radius: 4px; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: .3rem .4rem; border-bottom: 1px solid var(--line); white-space: nowrap; text-align: left; }
th.n, .stats td:first-child, .stats td:nth-child(n+5), .stats tfoot td, td.n { text-align: right; }
/* The ID and the last name stay in view while a table scrolls sideways. */
.stats th:first-child, .stats td:first-child { position: sticky; left: 0; z-index: 1; width: 3.5rem; min-width: 3.5rem; }
.stats thead th:nth-child(2), .stats tbody td:nth-child(2) { position: sticky; left: 3.5rem; z-index: 1; }
.stats tbody td:nth-child(-n+2), .stats tfoot th { background: #fff; }
.stats tbody tr:nth-child(even) td:nth-child(-n+2) { background: var(--stripe); }
.stats thead th:nth-child(-n+2) { z-index: 2; }
.record { margin: 0 0 .6rem; padding: 0; list-style: none; }
table.games, table.log, table.standings, table.team-totals { width: auto; }
#games .scroll, .game-log .scroll, #standings .scroll, #team-totals .scroll { width: fit-content; max-width: 100%; }
/* A team's name stays in view while its row scrolls sideways. */
table.sortable td:first-child { position: sticky; left: 0; z-index: 1; background: #fff; }
table.sortable tbody tr:nth-child(even) td:first-child { background: var(--stripe); }
table.sortable td:nth-child(n+2) { text-align: right; }
.note { margin: .4rem 0 0; color: var(--muted); font-size: .9em; }
details.game-log { margin: .3rem 0; }
details.game-log summary { cursor: pointer; padding: .2rem 0; }
details.game-log .scroll { margin: .3rem 0 .6rem; }
.muted { color: var(--muted); }
svg polyline { fill: none; stroke-width: 2; }
svg .series circle { stroke: none; }
.legend { display: flex; flex-wrap: wrap; gap: .2rem 1rem; margin: .4rem 0 0; padding: 0; list-style: none; font-size: 13px; }
.swatch { display: inline-block; width: .8rem; height: .8rem; margin-right: .3rem; vertical-align: -1px; border-radius: 2px; }
.s1 { --c: #2f6fb0; } .s2 { --c: #d9822b; } .s3 { --c: #3a9a5b; } .s4 { --c: #a23b72; } .s5 { --c: #6b5b95; }
.series polyline { stroke: var(--c); } .series circle { fill: var(--c); } .swatch { background: var(--c); }
svg .end { text-anchor: end; }
thead th { background: var(--head); vertical-align: bottom; }
th.sortable { cursor: pointer; user-select: none; }
th.sortable:focus-visible { outline: 2px solid var(--points); outline-offset: -2px; }
th[aria-sort=ascending]::after { content: " \25B2"; font-size: .7em; }
th[aria-sort=descending]::after { content: " \25BC"; font-size: .7em; }
tbody tr:nth-child(even) { background: var(--stripe); }
tfoot th, tfoot td { font-weight: 600; border-top: 2px solid var(--ink); border-bottom: 0; }
td.none, p.none { color: var(--muted); }
@media (max-width: 40rem) {
  body { padding: .5rem; font-size: 14px; }
  h1 { font-size: 1.3rem; }
  th, td { padding: .25rem .35rem; }
}
@media print {
  @page { size: A4 landscape; margin: 10mm; }
  body { max-width: none; padding: 0; font-size: 9pt; }
  .charts { grid-template-columns: 1fr 1fr; }
  figure { break-inside: avoid; }
  h2 { break-after: avoid; }
  .scroll { overflow: visible; border: 0; }
  .stats th, .stats td, table.sortable td { position: static; }
  details.game-log:not([open]) { display: none; }
  table { width: auto; font-size: 7pt; }
  th, td { padding: 1px 3px; }
  thead { display: table-header-group; }
  tfoot { display: table-row-group; }  /* the totals once, at the end, not on every page */
  tr { break-inside: avoid; }
  tbody tr:nth-child(even) { background: none; }
}
)css";

// Sorts a table by the column whose head is clicked (or gets Enter or Space): numbers highest
// first, texts from A, the same head again reverses. Undefined values (a dash) stay last; equal
// values keep the page's order (ID order; a league's: file after file, then by ID).
inline constexpr std::string_view kSeasonPageScript = R"js(
(function () {
  'use strict';
  function key(cell, numeric) {
    if (!numeric) return cell.textContent;
    var value = parseFloat(cell.hasAttribute('data-v') ? cell.getAttribute('data-v') : cell.textContent);
    return isNaN(value) ? null : value;
  }
  document.querySelectorAll('table.stats, table.sortable').forEach(function (table) {
    var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
    var place = new Map();
    Array.prototype.forEach.call(table.tBodies[0].rows, function (row, index) {
      place.set(row, index);
    });
    heads.forEach(function (head, column) {
      var numeric = head.classList.contains('n');
      var first = numeric ? 'descending' : 'ascending';
      function sort() {
        var order = head.getAttribute('aria-sort') !== first ? first
          : first === 'ascending' ? 'descending' : 'ascending';
        var sign = order === 'ascending' ? 1 : -1;
        heads.forEach(function (other) { other.removeAttribute('aria-sort'); });
        head.setAttribute('aria-sort', order);
        var body = table.tBodies[0];
        var rows = Array.prototype.map.call(body.rows, function (row) {
          return { row: row, key: key(row.cells[column], numeric), place: place.get(row) };
        });
        rows.sort(function (a, b) {
          var by = a.key === null ? (b.key === null ? 0 : 1) : b.key === null ? -1
            : sign * (numeric ? a.key - b.key : a.key.localeCompare(b.key));
          return by || a.place - b.place;
        });
        var sorted = document.createDocumentFragment();
        rows.forEach(function (entry) { sorted.appendChild(entry.row); });
        body.appendChild(sorted);
      }
      head.classList.add('sortable');
      head.tabIndex = 0;
      head.addEventListener('click', sort);
      head.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); sort(); }
      });
    });
  });
})();
)js";

}  // namespace bsk
