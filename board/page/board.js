// Switches the board's tabs and pages in place from /api/board. Without this script every tab and
// page is a plain link to the same view rendered by the server. Names are only ever set as text.
"use strict";

(function () {
  const body = document.body;
  const table = document.getElementById("board");
  if (!table || !window.fetch) return;
  const levels = ["EASY", "NORMAL", "DIFFICULT"];
  const loadouts = ["Precision Loadout", "Piercing Loadout"];
  const practices = ["Full game", "Stage 1", "Stage 2", "Stage 3"];

  function state() {
    return {
      level: Number(body.dataset.level), loadout: Number(body.dataset.loadout),
      practice: Number(body.dataset.practice), offset: Number(body.dataset.offset),
      limit: Number(body.dataset.limit),
    };
  }

  function pageUrl(s) {
    let url = "/?level=" + s.level + "&loadout=" + s.loadout + "&practice=" + s.practice;
    if (s.offset > 0) url += "&offset=" + s.offset;
    return url;
  }

  function cell(row, className, text) {
    const td = document.createElement("td");
    td.className = className;
    if (text !== undefined) td.textContent = text;
    row.appendChild(td);
    return td;
  }

  function link(parent, className, href, text) {
    const a = document.createElement("a");
    a.className = className;
    a.href = href;
    a.textContent = text;
    parent.appendChild(a);
    return a;
  }

  function day(seconds) {
    return new Date(seconds * 1000).toISOString().slice(0, 10);
  }

  function length(frames) {
    const seconds = Math.floor(frames / 60);
    return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0");
  }

  function render(s, data) {
    const tbody = table.tBodies[0];
    tbody.replaceChildren();
    table.caption.textContent = levels[s.level] + ", " + loadouts[s.loadout] + ", " + practices[s.practice];
    if (data.runs.length === 0) {
      const tr = tbody.insertRow();
      tr.className = "empty";
      const td = cell(tr, "", data.total > 0 ? "No runs this far down the board." : "No verified runs on this board yet.");
      td.colSpan = 7;
    }
    for (const run of data.runs) {
      const tr = tbody.insertRow();
      tr.dataset.id = run.id;
      cell(tr, "rank", String(run.rank));
      const bdi = document.createElement("bdi");
      bdi.textContent = run.name;
      cell(tr, "name").appendChild(bdi);
      cell(tr, "score", run.score.toLocaleString("en-US"));
      cell(tr, "stage", String(run.stage));
      cell(tr, "date", day(run.date));
      cell(tr, "length", length(run.frames));
      const links = cell(tr, "links");
      link(links, "download", run.replay, "Download").setAttribute("download", "");
      if (body.dataset.play) {
        links.append(" ");
        link(links, "watch", body.dataset.play + "index.html?replay=" + encodeURIComponent(run.replay), "Watch");
      }
    }
    for (const key of ["level", "loadout", "practice"]) {
      for (const a of document.querySelectorAll("a.tab[data-" + key + "]")) {
        const t = Object.assign({}, s, { offset: 0 });
        t[key] = Number(a.dataset[key]);
        a.href = pageUrl(t);
        if (t[key] === s[key]) a.setAttribute("aria-current", "page");
        else a.removeAttribute("aria-current");
      }
    }
    const pages = document.querySelector("nav.pages");
    pages.replaceChildren();
    if (s.offset > 0) {
      link(pages, "", pageUrl(Object.assign({}, s, { offset: Math.max(0, s.offset - s.limit) })), "Previous").rel = "prev";
      pages.append(" ");
    }
    if (data.runs.length > 0) {
      const span = document.createElement("span");
      span.className = "count";
      span.textContent = (s.offset + 1) + "-" + (s.offset + data.runs.length) + " of " + data.total;
      pages.appendChild(span);
    }
    if (s.offset + s.limit < data.total) {
      pages.append(" ");
      link(pages, "", pageUrl(Object.assign({}, s, { offset: s.offset + s.limit })), "Next").rel = "next";
    }
    for (const key of ["level", "loadout", "practice", "offset"]) body.dataset[key] = s[key];
  }

  async function show(s, push) {
    const query = "level=" + s.level + "&loadout=" + s.loadout + "&practice=" + s.practice +
      "&limit=" + s.limit + "&offset=" + s.offset;
    body.classList.add("loading");
    try {
      const response = await fetch("/api/board?" + query);
      if (!response.ok) throw new Error("the board answered " + response.status);
      render(s, await response.json());
      if (push) history.pushState(s, "", pageUrl(s));
    } catch (e) {
      window.location.href = pageUrl(s);
    } finally {
      body.classList.remove("loading");
    }
  }

  document.addEventListener("click", (event) => {
    const a = event.target.closest("a.tab, nav.pages a");
    if (!a || event.ctrlKey || event.metaKey || event.shiftKey || event.button !== 0) return;
    const params = new URL(a.href, window.location.href).searchParams;
    const s = state();
    for (const key of ["level", "loadout", "practice", "offset"]) s[key] = Number(params.get(key) || 0);
    event.preventDefault();
    show(s, true);
  });

  window.addEventListener("popstate", (event) => {
    if (event.state) show(event.state, false);
  });
  history.replaceState(state(), "", window.location.href);
})();
