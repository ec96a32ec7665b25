// The page side of the command bridge. The web-process extension evaluates
// this file in every frame before the page's own scripts run and calls the
// resulting function with its two native senders:
//   post(message, done)  message = command as JSON '\n' arguments as JSON;
//                        done(ok, resultJson) settles the call
//   ping(done)           the bare round trip, without our protocol
// It returns the function the extension hands event batches to. Everything
// on that road is taken now, before page script could replace it, and uses
// only plain indexed reads, so a page sees an event only in its handlers.
(function (post, ping) {
  'use strict';

  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseType = Promise;
  const toText = String;
  const apply = Reflect.apply;
  const logError = console.error;
  const logTo = console;

  // event name -> array of {handler, active}; replaced, never changed, so a
  // delivery in progress walks a fixed list.
  const listeners = Object.create(null);
  let nextListener = 1;

  function settle(resolve, reject) {
    return function (ok, json) {
      let value;
      try {
        value = parse(json);
      } catch (e) {
        reject('invalid answer from the program');
        return;
      }
      if (ok) {
        resolve(value);
      } else {
        reject(typeof value === 'string' ? value : stringify(value));
      }
    };
  }

  function invoke(command, args) {
    return new PromiseType(function (resolve, reject) {
      let text;
      try {
        text = stringify(args === undefined ? {} : args);
      } catch (e) {
        reject('arguments cannot be sent: ' + toText(e));
        return;
      }
      if (text === undefined) text = '{}';
      // As JSON text a lone surrogate stays visible to the program, which
      // refuses it; converted as it is, it would cut the text.
      post(stringify(toText(command)) + '\n' + text, settle(resolve, reject));
    });
  }

  function without(list, record) {
    const kept = [];
    let n = 0;
    for (let i = 0; i < list.length; ++i) {
      if (list[i] !== record) kept[n++] = list[i];
    }
    return kept;
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') {
      return PromiseType.reject('listen needs a handler function');
    }
    const name = toText(event);
    const id = nextListener++;
    return invoke('plugin:event|listen', { event: name, handler: id }).then(function () {
      const record = Object.create(null);
      record.handler = handler;
      record.active = true;
      const old = listeners[name];
      const list = [];
      let n = 0;
      if (old !== undefined) {
        for (let i = 0; i < old.length; ++i) list[n++] = old[i];
      }
      list[n] = record;
      listeners[name] = list;
      return function unlisten() {
        if (!record.active) return;
        record.active = false;
        const current = without(listeners[name], record);
        if (current.length === 0) {
          delete listeners[name];
        } else {
          listeners[name] = current;
        }
        invoke('plugin:event|unlisten', { event: name, eventId: id }).catch(function () {});
      };
    });
  }

  // A batch in emission order, runs of one name as [name, [payload, ...]],
  // built by the extension from the program's text. Each active handler sees
  // each event once, and none after it unlistened.
  function deliver(batch) {
    const runs = batch.length;
    for (let r = 0; r < runs; ++r) {
      const run = batch[r];
      const list = listeners[run[0]];
      if (list === undefined) continue;
      const payloads = run[1];
      const count = payloads.length;
      for (let i = 0; i < count; ++i) {
        const value = payloads[i];
        for (let h = 0; h < list.length; ++h) {
          const record = list[h];
          if (!record.active) continue;
          const handler = record.handler;
          try {
            handler(value);
          } catch (e) {
            apply(logError, logTo, [e]);
          }
        }
      }
    }
  }

  function roundTrip() {
    return new PromiseType(function (resolve) {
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
    __ping: roundTrip,
  });

  Object.defineProperty(window, 'zepraBridge', {
    value: bridge,
    writable: false,
    enumerable: false,
    configurable: false,
  });
  return deliver;
});
