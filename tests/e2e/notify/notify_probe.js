// Evaluated by the test in the main window: sends "native_notify" requests
// one after another, as the panel page would, and reports what each answered.
(() => {
  'use strict';
  const bridge = window.zepraBridge;
  if (!bridge || window.zepraNotifyProbe) return;
  const report = (tag, data) => bridge.invoke('e2e_report', { tag, data }).catch(() => {});
  window.zepraNotifyProbe = {
    async send(tag, requests) {
      const answers = [];
      for (const request of requests) {
        try {
          answers.push({ ok: true, value: await bridge.invoke('native_notify', request) });
        } catch (error) {
          answers.push({ ok: false, error: String(error) });
        }
      }
      report(tag, answers);
    },
  };
  report('probe-ready', location.href);
})();
