// Downloads the file the test names, as the panel does: it listens to the
// transfer events first, then asks the program. Once the command has settled
// and the transfer has ended, it posts what it saw back to the server.
(async () => {
  'use strict';
  const report = (data) =>
    fetch('/report', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(data),
    });
  const bridge = window.zepraBridge;
  if (!bridge) {
    report({ pageError: 'no bridge on the panel page' });
    return;
  }
  try {
    const request = await (await fetch('/download-request')).json();
    const events = [];
    let answer = null;
    let ended = false;
    let reported = false;
    const settle = () => {
      if (reported || !answer || !ended) return;
      reported = true;
      report({ answer, events });
    };
    await bridge.listen('transfer-progress', (progress) => {
      events.push(progress);
      if (progress.status !== 'running') ended = true;
      settle();
    });
    bridge.invoke('download_file', request).then(
      (value) => {
        answer = { ok: true, value };
        settle();
      },
      (error) => {
        // A refused download may end without any transfer event.
        answer = { ok: false, error: String(error) };
        ended = true;
        settle();
      });
  } catch (error) {
    report({ pageError: String(error) });
  }
})();
