// WebKit behind the page interface of lib/engines.js: Debian's WebKitWebDriver driving
// MiniBrowser (WebKitGTK) over the classic W3C WebDriver protocol, spoken with node's own
// fetch. Nothing is downloaded.
//
// Classic WebDriver has no request interception, no scripts run before the page's own and no
// page-error events, so each page gets a proxy of its own (MiniBrowser --proxy) that answers
// every request through the test's route, opens https with a certificate made for the run
// (MiniBrowser --ignore-tls-errors), writes the init scripts at the top of every HTML page and
// collects the errors that a script written there reports.
//
// A browser is a private pulseaudio null sink (GStreamer honours PULSE_SERVER); a page is an
// Xvfb display with one WebKitWebDriver and one session, so each page starts with empty
// storage as a new browser context does elsewhere, and its window alone has the focus. Everything is stopped by its process
// id. WebDriver's element click and key actions are trusted gestures, as a listener's are;
// a page script's click() is not.
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const tls = require('tls');
const { spawn, execFileSync } = require('child_process');
const { cropPng } = require('./png');

const DRIVER = process.env.PLURA_WEBKITDRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.PLURA_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// Wide enough for the widest viewport a test asks for, with the window's frame.
const SCREEN = '2600x1800x24';
const ERROR_PATH = '/__plura-page-error';
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Starts Xvfb on a display it picks itself (-displayfd), so parallel runs never collide.
function startDisplay() {
   return new Promise((resolve, reject) => {
      const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp'],
         { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
      let text = '';
      const timer = setTimeout(() => {
         xvfb.kill();
         reject(new Error('Xvfb did not start'));
      }, 10000);
      xvfb.stdio[3].on('data', (chunk) => {
         text += chunk;
         if (text.includes('\n')) {
            clearTimeout(timer);
            resolve({ display: ':' + text.trim(), stop: () => xvfb.kill() });
         }
      });
      xvfb.on('error', (error) => {
         clearTimeout(timer);
         reject(error);
      });
   });
}

// A self-signed certificate for every https host the proxy opens, made once per browser.
function makeCertificate(dir) {
   const key = path.join(dir, 'key.pem');
   const cert = path.join(dir, 'cert.pem');
   execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
      '-keyout', key, '-out', cert, '-days', '2', '-subj', '/CN=plura-test'], { stdio: 'ignore' });
   return { key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
}

function freePort() {
   return new Promise((resolve, reject) => {
      const server = net.createServer();
      server.once('error', reject);
      server.listen(0, '127.0.0.1', () => {
         const { port } = server.address();
         server.close(() => resolve(port));
      });
   });
}

// Reports uncaught errors and unhandled rejections to the proxy, which keeps them for the page.
function reportErrors(errorPath) {
   const send = (text) => {
      try {
         const request = new XMLHttpRequest();
         request.open('POST', errorPath, false);
         request.send(text);
      } catch (e) {
         // A page being left can no longer report.
      }
   };
   window.addEventListener('error', (event) => {
      // A notice, not an exception: the other engines' drivers do not report it either.
      if (!event.error && /^ResizeObserver loop/.test(event.message)) {
         return;
      }
      send(String(event.error || event.message));
   });
   window.addEventListener('unhandledrejection', (event) => send(String(event.reason)));
}

// The scripts, as one <script> element written right after the doctype.
function injectScripts(html, scripts) {
   const source = scripts.map((s) => '(' + s + ')(' + (s === reportErrors ? JSON.stringify(ERROR_PATH) : '') + ');')
      .join('\n').replace(/<\/(script)/gi, '<\\/$1');
   const tag = '<script>' + source + '</script>';
   const doctype = /^\s*<!doctype[^>]*>/i.exec(html);
   return doctype ? doctype[0] + tag + html.slice(doctype[0].length) : tag + html;
}

// The proxy of one page: route(url) answers { continue }, { abort } or { status, contentType, body }.
async function startProxy(route, scripts, certificate, errors) {
   async function answer(req, res, url) {
      if (new URL(url).pathname === ERROR_PATH) {
         let text = '';
         req.on('data', (chunk) => { text += chunk; });
         req.on('end', () => {
            errors.push(text);
            res.writeHead(204);
            res.end();
         });
         return;
      }
      const decision = route(url);
      if (decision.abort || (decision.continue && !url.startsWith('http:'))) {
         req.socket.destroy();
         return;
      }
      if (!decision.continue) {
         const body = Buffer.from(decision.body);
         res.writeHead(decision.status, { 'Content-Type': decision.contentType, 'Content-Length': body.length });
         res.end(body);
         return;
      }
      const headers = Object.assign({}, req.headers);
      delete headers['proxy-connection'];
      // Pages are rewritten, so they are fetched whole and plain.
      delete headers['accept-encoding'];
      const upstream = http.request(url, { method: req.method, headers }, (reply) => {
         const type = String(reply.headers['content-type'] || '');
         if (!type.startsWith('text/html')) {
            res.writeHead(reply.statusCode, reply.headers);
            reply.pipe(res);
            return;
         }
         const chunks = [];
         reply.on('data', (chunk) => chunks.push(chunk));
         reply.on('end', () => {
            const body = Buffer.from(injectScripts(Buffer.concat(chunks).toString('utf8'), scripts));
            const replyHeaders = Object.assign({}, reply.headers, { 'content-length': body.length });
            res.writeHead(reply.statusCode, replyHeaders);
            res.end(body);
         });
      });
      upstream.on('error', () => req.socket.destroy());
      req.pipe(upstream);
   }

   const secure = http.createServer((req, res) => answer(req, res, 'https://' + req.headers.host + req.url));
   const server = http.createServer((req, res) => answer(req, res, req.url));
   server.on('connect', (req, socket, head) => {
      socket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      const wrapped = new tls.TLSSocket(socket, { isServer: true, key: certificate.key, cert: certificate.cert });
      if (head && head.length) {
         socket.unshift(head);
      }
      wrapped.on('error', () => socket.destroy());
      secure.emit('connection', wrapped);
   });
   await new Promise((done) => server.listen(0, '127.0.0.1', done));
   return {
      address: 'http://127.0.0.1:' + server.address().port,
      close() {
         server.closeAllConnections();
         secure.closeAllConnections();
         server.close();
         secure.close();
      },
   };
}

// One WebKitWebDriver and its session.
async function startDriver(env, browserArgs) {
   const port = await freePort();
   const driver = spawn(DRIVER, ['--port=' + port], { env, stdio: 'ignore' });
   const base = 'http://127.0.0.1:' + port;
   async function call(method, where, body) {
      let answer;
      try {
         const response = await fetch(base + where, {
            method, headers: { 'Content-Type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
         });
         answer = await response.json();
      } catch (error) {
         throw Object.assign(new Error(method + ' ' + where + ': ' + error.message), { cause: error.cause || error });
      }
      if (answer.value && answer.value.error) {
         const error = new Error(where + ': ' + answer.value.error + ': ' + answer.value.message);
         error.code = answer.value.error;
         throw error;
      }
      return answer.value;
   }
   let session = null;
   for (let i = 0; i < 200 && !session; i++) {
      try {
         session = await call('POST', '/session', { capabilities: { alwaysMatch: {
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'].concat(browserArgs) },
         } } });
      } catch (error) {
         if (error.cause && error.cause.code === 'ECONNREFUSED' && driver.exitCode === null) {
            await sleep(25);
            continue;
         }
         driver.kill();
         throw error;
      }
   }
   if (!session) {
      driver.kill();
      throw new Error('WebKitWebDriver did not answer');
   }
   const prefix = '/session/' + session.sessionId;
   return {
      call: (method, where, body) => call(method, prefix + where, body),
      async stop() {
         try {
            await call('DELETE', prefix);
         } finally {
            driver.kill();
         }
      },
   };
}

// Values that JSON cannot carry (NaN, the infinities, undefined) cross as tagged objects.
function pageSide(fn, arg, done) {
   const pack = (value) => {
      if (value === undefined) {
         return { __plura: 'undefined' };
      }
      if (typeof value === 'number' && !Number.isFinite(value)) {
         return { __plura: String(value) };
      }
      if (Array.isArray(value)) {
         return value.map(pack);
      }
      if (value && typeof value === 'object') {
         const proto = Object.getPrototypeOf(value);
         if (proto !== Object.prototype && proto !== null) {
            // Elements, jQuery sets and other live objects are not carried across.
            return { __plura: 'undefined' };
         }
         const out = {};
         for (const key of Object.keys(value)) {
            out[key] = pack(value[key]);
         }
         return out;
      }
      return value;
   };
   Promise.resolve().then(() => fn(arg)).then((value) => done({ value: pack(value) }),
      (error) => done({ error: String(error && error.stack ? error.message + '\n' + error.stack : error) }));
}

function unpack(value) {
   if (Array.isArray(value)) {
      return value.map(unpack);
   }
   if (value && typeof value === 'object') {
      if (typeof value.__plura === 'string') {
         return value.__plura === 'undefined' ? undefined : Number(value.__plura);
      }
      const out = {};
      for (const key of Object.keys(value)) {
         out[key] = unpack(value[key]);
      }
      return out;
   }
   return value;
}

// Playwright's key names as WebDriver's key codes.
const KEYS = {
   Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', Delete: '\uE017', Space: ' ',
   ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
   PageUp: '\uE00E', PageDown: '\uE00F', Home: '\uE011', End: '\uE010',
   Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D',
};

// WebKit matches :focus (and draws focus rings) only in an active window, and a window on a
// display without a window manager is never made active: each page's window has a display of
// its own and is given the input focus there (xdotool).
function focusWindow(env) {
   return new Promise((resolve, reject) => {
      const xdotool = spawn('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser', 'windowfocus', '--sync'],
         { env, stdio: 'ignore' });
      const timer = setTimeout(() => xdotool.kill(), 10000);
      xdotool.on('error', reject);
      xdotool.on('exit', (code) => {
         clearTimeout(timer);
         if (code === 0) {
            resolve();
         } else {
            reject(new Error('xdotool could not focus the window'));
         }
      });
   });
}

async function webkitBrowser(media, startAudioSink) {
   const sink = await startAudioSink();
   const certificate = makeCertificate(sink.home);
   // WebKitGTK takes reduced motion from GTK's animation setting.
   const config = path.join(sink.home, 'config');
   fs.mkdirSync(path.join(config, 'gtk-3.0'), { recursive: true });
   fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'),
      '[Settings]\ngtk-enable-animations=' + (media.reducedMotion ? 'false' : 'true') + '\n');
   // MiniBrowser's toolbar holds its window at least 447 px wide; GTK's user style sheet
   // shrinks the toolbar (window chrome only: WebKit draws the page's own controls) so that
   // phone-sized viewports fit.
   fs.writeFileSync(path.join(config, 'gtk-3.0', 'gtk.css'), 'window > box > *:first-child, ' +
      'window > box > *:first-child *, entry, button { min-width: 0; min-height: 0; padding: 0; margin: 0; ' +
      'border-width: 0; font-size: 1px; -gtk-icon-transform: scale(0.1); }\n');
   const browserEnv = Object.assign({}, process.env, {
      PULSE_SERVER: 'unix:' + sink.socket, XDG_CONFIG_HOME: config,
      // Keeps the GTK accessibility bus and dconf out of a display of our own.
      NO_AT_BRIDGE: '1', GSETTINGS_BACKEND: 'memory',
   });
   // Media starts without a gesture, as the other engines are launched, unless the test asks
   // for WebKit's gesture rule (media.requireGesture), as iOS enforces it.
   const settings = media.requireGesture ?
      ['--autoplay-policy=deny', '--media-playback-requires-user-gesture=true'] : ['--autoplay-policy=allow'];
   const pages = [];

   return {
      async newPage({ width, height, route, initScripts }) {
         const errors = [];
         const display = await startDisplay();
         const env = Object.assign({}, browserEnv, { DISPLAY: display.display });
         let proxy;
         let driver;
         try {
            proxy = await startProxy(route, [reportErrors].concat(initScripts), certificate, errors);
            driver = await startDriver(env, ['--proxy=' + proxy.address, '--ignore-host=', '--ignore-tls-errors']
               .concat(settings));
         } catch (error) {
            if (proxy) {
               proxy.close();
            }
            display.stop();
            throw error;
         }
         const call = driver.call;
         await call('POST', '/timeouts', { script: 600000 });

         async function evaluate(fn, arg) {
            const result = await call('POST', '/execute/async', {
               script: 'var done = arguments[2]; (' + pageSide + ')(eval("(" + arguments[0] + ")"), arguments[1], done);',
               args: [String(fn), arg === undefined ? null : arg],
            });
            if (result.error) {
               throw new Error(result.error);
            }
            return unpack(result.value);
         }
         async function find(selector, timeout = 30000) {
            const end = Date.now() + timeout;
            for (;;) {
               try {
                  return (await call('POST', '/element', { using: 'css selector', value: selector }))[ELEMENT];
               } catch (error) {
                  if (error.code !== 'no such element' || Date.now() > end) {
                     throw error;
                  }
               }
               await sleep(50);
            }
         }
         async function waitForFunction(fn, arg, options) {
            const timeout = options && options.timeout ? options.timeout : 30000;
            return evaluate(([source, given, ms]) => new Promise((resolve, reject) => {
               const test = eval('(' + source + ')');
               const end = performance.now() + ms;
               const poll = () => {
                  let value;
                  try {
                     value = test(given);
                  } catch (error) {
                     reject(error);
                     return;
                  }
                  if (value) {
                     resolve(true);
                  } else if (performance.now() > end) {
                     reject(new Error('waitForFunction: timed out after ' + ms + ' ms: ' + source));
                  } else {
                     setTimeout(poll, 16);
                  }
               };
               poll();
            }), [String(fn), arg === undefined ? null : arg, timeout]);
         }
         async function keys(actions) {
            await call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
            await call('DELETE', '/actions');
         }
         // The window's frame around the viewport, found by asking and measuring once.
         async function setViewport(w, h) {
            let rect = { width: w, height: h };
            for (let i = 0; i < 3; i++) {
               await call('POST', '/window/rect', { x: 0, y: 0, width: rect.width, height: rect.height });
               const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
               if (inner[0] === w && inner[1] === h) {
                  return;
               }
               rect = { width: rect.width + w - inner[0], height: rect.height + h - inner[1] };
            }
            throw new Error('the viewport cannot be set to ' + w + ' x ' + h);
         }
         const png = async (where) => Buffer.from(await call('GET', where), 'base64');
         let closed = false;
         let current = 'about:blank';
         async function close() {
            if (!closed) {
               closed = true;
               try {
                  await driver.stop();
               } finally {
                  proxy.close();
                  display.stop();
               }
            }
         }
         pages.push(close);
         try {
            await call('POST', '/url', { url: 'about:blank' });
            await setViewport(width, height);
            await focusWindow(env);
         } catch (error) {
            await close().catch(() => {});
            throw error;
         }

         return {
            errors,
            keyboard: {
               async press(chord) {
                  const names = chord.length > 1 ? chord.split('+') : [chord];
                  const codes = names.map((name) => KEYS[name] || name);
                  const key = codes.pop();
                  await keys(codes.map((value) => ({ type: 'keyDown', value }))
                     .concat([{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }],
                        codes.reverse().map((value) => ({ type: 'keyUp', value }))));
               },
            },
            // WebDriver answers at the load event, which WebKit can reach before its first
            // rendering update; by then the other engines have drawn a frame, with the
            // ResizeObserver callbacks of the page and the frame they ask for.
            async goto(url) {
               current = url;
               await call('POST', '/url', { url });
               await evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            },
            // The address last gone to, at once, as Playwright's url() answers.
            url: () => current,
            evaluate,
            waitForFunction,
            // As Playwright does, the element is clicked once its box holds still for a frame.
            async click(selector) {
               const element = await find(selector);
               await evaluate((s) => new Promise((resolve) => {
                  const box = () => JSON.stringify(document.querySelector(s).getBoundingClientRect());
                  let last = box();
                  let frames = 0;
                  const step = () => {
                     const now = box();
                     if (now === last || ++frames > 30) {
                        resolve();
                        return;
                     }
                     last = now;
                     requestAnimationFrame(step);
                  };
                  requestAnimationFrame(step);
               }), selector);
               await call('POST', '/element/' + element + '/click', {});
            },
            async focus(selector) {
               await find(selector);
               await evaluate((s) => document.querySelector(s).focus(), selector);
            },
            async $eval(selector, fn, arg) {
               await find(selector);
               return evaluate(([s, source, given]) => eval('(' + source + ')')(document.querySelector(s), given),
                  [selector, String(fn), arg === undefined ? null : arg]);
            },
            $$eval: (selector, fn, arg) => evaluate(([s, source, given]) =>
               eval('(' + source + ')')([...document.querySelectorAll(s)], given), [selector, String(fn), arg === undefined ? null : arg]),
            async textContent(selector) {
               await find(selector);
               return evaluate((s) => document.querySelector(s).textContent, selector);
            },
            // fullPage: the window grows to the document for the shot, then goes back.
            async screenshot(options = {}) {
               let shot;
               if (options.fullPage) {
                  const [w, h] = await evaluate(() => [window.innerWidth, window.innerHeight]);
                  const full = await evaluate(() => document.documentElement.scrollHeight);
                  if (full > h) {
                     await setViewport(w, full);
                  }
                  shot = await png('/screenshot');
                  if (full > h) {
                     await setViewport(w, h);
                  }
               } else {
                  shot = await png('/screenshot');
               }
               if (options.path) {
                  fs.mkdirSync(path.dirname(options.path), { recursive: true });
                  fs.writeFileSync(options.path, shot);
               }
               return shot;
            },
            // WebKitGTK's own element screenshot comes back black for an element inside a
            // scrolling list, so the element is cut out of a shot of the viewport.
            async elementScreenshot(selector) {
               await find(selector);
               const box = await evaluate((s) => {
                  const element = document.querySelector(s);
                  element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                  const r = element.getBoundingClientRect();
                  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() =>
                     resolve([r.left, r.top, r.width, r.height]))));
               }, selector);
               return cropPng(await png('/screenshot'), ...box);
            },
            addScriptTag: (options) => evaluate((source) => {
               const script = document.createElement('script');
               script.textContent = source;
               document.head.appendChild(script);
            }, fs.readFileSync(options.path, 'utf8')),
            waitForTimeout: (ms) => sleep(ms),
            close,
         };
      },
      async close() {
         try {
            for (const close of pages.splice(0)) {
               await close().catch(() => {});
            }
         } finally {
            sink.stop();
         }
      },
   };
}

module.exports = { webkitBrowser };
