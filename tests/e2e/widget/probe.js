// Evaluated by the test in the status window: reads what the page shows and
// reports it through the test's report command. After each "server-status"
// and "operation-progress" event it reports once the page's own handler (which
// listened first) has drawn it.
(() => {
  'use strict';
  if (window.zepraProbe) return;
  const bridge = window.zepraBridge;
  const report = (tag, data) => bridge.invoke('e2e_report', { tag, data }).catch(() => {});
  const byId = (id) => document.getElementById(id);

  const card = (node) => {
    const part = (selector) => node.querySelector(selector);
    const fill = part('.fill');
    const percent = part('.percent');
    return {
      title: part('.operation-title').textContent,
      stage: part('.operation-stage').textContent,
      percent: percent.textContent,
      // Elements inside the texts would mean a text was read as markup.
      markup: part('.operation-title').children.length + part('.operation-stage').children.length,
      fillWidth: fill.getBoundingClientRect().width,
      trackWidth: part('.track').getBoundingClientRect().width,
      fillColour: getComputedStyle(fill).backgroundColor,
      percentColour: getComputedStyle(percent).color,
    };
  };

  const snapshot = () => {
    const dot = getComputedStyle(byId('status-dot'));
    const list = byId('operations');
    const empty = list.querySelector('.empty');
    return {
      status: byId('status-line').textContent,
      detail: byId('status-detail').textContent,
      detailMarkup: byId('status-detail').children.length,
      dot: dot.backgroundColor,
      ring: dot.boxShadow,
      count: byId('operations-count').textContent,
      empty: empty ? empty.textContent : null,
      entries: list.children.length,
      cards: Array.from(list.querySelectorAll('.operation'), card),
      listHeight: list.clientHeight,
      listScrollHeight: list.scrollHeight,
    };
  };

  const afterHandlers = (tag) => () => setTimeout(() => report(tag, snapshot()), 0);

  window.zepraProbe = {
    // Reports as soon as `ready` holds for what the page shows (or after 5 s,
    // with what it shows then).
    when(tag, ready) {
      const started = Date.now();
      const look = () => {
        const seen = snapshot();
        if (ready(seen) || Date.now() - started > 5000) {
          report(tag, seen);
        } else {
          setTimeout(look, 10);
        }
      };
      look();
    },
    // Reports once two frames have been drawn since the call.
    painted(tag) {
      requestAnimationFrame(() => requestAnimationFrame(() => report(tag, snapshot())));
    },
  };

  Promise.all([
    bridge.listen('server-status', afterHandlers('server-status')),
    bridge.listen('operation-progress', afterHandlers('operation-progress')),
  ]).then(() => report('probe-ready', snapshot()));
})();
