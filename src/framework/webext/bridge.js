// The page side of the command bridge. The web-process extension evaluates
// this file in every frame before the page's own scripts run and calls the
// resulting function with its two native senders:
//   post(command, argsJson, done)  done(ok, resultJson) settles the call
//   ping(done)                     the bare round trip, without our protocol
(function (post, ping) {
  'use strict';

  const listeners = new Map(); // event name -> Map(id -> handler)
  let nextListener = 1;

  function settle(resolve, reject) {
    return function (ok, json) {
      let value;
      try {
        value = JSON.parse(json);
      } catch (e) {
        reject('invalid answer from the program');
        return;
      }
      if (ok) {
        resolve(value);
      } else {
        reject(typeof value === 'string' ? value : JSON.stringify(value));
      }
    };
  }

  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      let text;
      try {
        text = JSON.stringify(args === undefined ? {} : args);
      } catch (e) {
        reject('arguments cannot be sent: ' + String(e));
        return;
      }
      if (text === undefined) text = '{}';
      post(String(command), text, settle(resolve, reject));
    });
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') {
      return Promise.reject('listen needs a handler function');
    }
    const name = String(event);
    const id = nextListener++;
    return invoke('plugin:event|listen', { event: name, handler: id }).then(function () {
      let handlers = listeners.get(name);
      if (!handlers) {
        handlers = new Map();
        listeners.set(name, handlers);
      }
      handlers.set(id, handler);
      return function unlisten() {
        const current = listeners.get(name);
        if (!current || !current.delete(id)) return;
        if (current.size === 0) listeners.delete(name);
        invoke('plugin:event|unlisten', { event: name, eventId: id }).catch(function () {});
      };
    });
  }

  // Called by the program with a batch in emission order: runs of one event
  // name as [name, [payload, ...]]. Each listening handler sees each event
  // once, and none after it unlistened.
  function deliver(batch) {
    for (let r = 0; r < batch.length; ++r) {
      const handlers = listeners.get(batch[r][0]);
      if (!handlers) continue;
      const payloads = batch[r][1];
      const list = Array.from(handlers.entries());
      for (let i = 0; i < payloads.length; ++i) {
        for (let h = 0; h < list.length; ++h) {
          if (!handlers.has(list[h][0])) continue;
          try {
            list[h][1](payloads[i]);
          } catch (e) {
            console.error(e);
          }
        }
      }
    }
  }

  function roundTrip() {
    return new Promise(function (resolve) {
      ping(resolve);
    });
  }

  function facility(plugin, methods) {
    const object = {};
    for (const [member, command] of Object.entries(methods)) {
      object[member] = function (args) {
        return invoke('plugin:' + plugin + '|' + command, args);
      };
    }
    return Object.freeze(object);
  }

  const bridge = Object.freeze({
    invoke: invoke,
    listen: listen,
    autostart: facility('autostart', { enable: 'enable', disable: 'disable', isEnabled: 'is_enabled' }),
    dialog: facility('dialog', { open: 'open', save: 'save', message: 'message', ask: 'ask', confirm: 'confirm' }),
    globalShortcut: facility('global-shortcut', {
      register: 'register',
      unregister: 'unregister',
      unregisterAll: 'unregister_all',
      isRegistered: 'is_registered',
    }),
    notification: facility('notification', {
      notify: 'notify',
      isPermissionGranted: 'is_permission_granted',
      requestPermission: 'request_permission',
    }),
    opener: facility('opener', { openUrl: 'open_url', openPath: 'open_path', revealItemInDir: 'reveal_item_in_dir' }),
    process: facility('process', { exit: 'exit', restart: 'restart' }),
    updater: facility('updater', { check: 'check', download: 'download', install: 'install', downloadAndInstall: 'download_and_install' }),
    __deliver: deliver,
    __ping: roundTrip,
  });

  Object.defineProperty(window, 'zepraBridge', {
    value: bridge,
    writable: false,
    enumerable: false,
    configurable: false,
  });
});
