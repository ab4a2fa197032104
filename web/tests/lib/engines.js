// The three browser engines behind one small page interface, so every test file runs in each
// (PLURA_ENGINE: chromium, firefox or webkit): Debian's Chromium through playwright-core,
// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, and Debian's WebKitGTK
// through WebKitWebDriver and MiniBrowser (lib/webkit.js). None downloads a browser. Headless
// Firefox plays audio only into a sink that runs in real time, so each Firefox gets a private
// pulseaudio daemon with a null sink, reached through ALSA from a HOME of its own, and stopped
// by its process id; WebKit reaches its own daemon through PULSE_SERVER.
//
// The page interface (keep it to these, so a test runs in every engine):
//   goto(url)                        navigates and waits for the load event
//   url()                            the address last gone to, at once (not a promise)
//   evaluate(fn, arg)                fn(arg) in the page; NaN, Infinity and undefined come back
//   waitForFunction(fn, arg, { timeout })   until fn(arg) is truthy (30 s unless told)
//   click(selector)                  a trusted click (a listener's gesture), at the element's
//                                    centre once its box holds still; a page script's
//                                    element.click() is no gesture in WebKit
//   focus(selector)                  moves the focus by script
//   keyboard.press(key)              trusted key presses; Playwright's names and chords
//                                    ("ArrowLeft", "Shift+Tab", "k")
//   $eval(selector, fn, arg), $$eval(selector, fn, arg), textContent(selector)
//   screenshot({ path, fullPage })   a PNG buffer, written to path when given
//   elementScreenshot(selector)      a PNG buffer of the first match
//   addScriptTag({ path }), waitForTimeout(ms), close()
//   errors                           uncaught page errors and unhandled rejections, as text
// newPage({ width, height, route, initScripts }) sets the viewport (innerWidth x innerHeight)
// to the pixel, answers every request through route and runs initScripts before the page's
// own. Each page starts with empty storage.
//
// Preferences are chosen for a whole browser, launch({ forcedColors, reducedMotion,
// requireGesture }): Chromium emulates colours and motion per page, Firefox takes them as
// preferences, as BiDi offers no emulation, WebKit follows GTK's animation setting. With
// requireGesture media may start only from a listener's gesture: Chromium's and Firefox's
// gesture-required autoplay policies, and in WebKit media-playback-requires-user-gesture,
// under which an element may start on its own only once a gesture has played it, as on iOS.
// engineLacks(feature) names what the running engine cannot do, to skip just that case.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { webkitBrowser } = require('./webkit');

const MODULES = path.join(__dirname, '..', '..', '..', 'node_modules');
const CHROMIUM = process.env.PLURA_CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.PLURA_FIREFOX || '/usr/bin/firefox-esr';

function engineName() {
   return process.env.PLURA_ENGINE || 'chromium';
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// newPage takes the viewport, route and the scripts to run before the page's own.
// route(url) answers { continue: true }, { abort: true } or { status, contentType, body }.
async function chromiumBrowser(media) {
   const { chromium } = require(path.join(MODULES, 'playwright-core'));
   const policy = media.requireGesture ? 'user-gesture-required' : 'no-user-gesture-required';
   const args = ['--autoplay-policy=' + policy, '--mute-audio'];
   const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
   return {
      async newPage({ width, height, route, initScripts }) {
         const context = await browser.newContext({ viewport: { width, height } });
         await context.route('**/*', (request) => {
            const answer = route(request.request().url());
            if (answer.continue) {
               return request.continue();
            }
            if (answer.abort) {
               return request.abort();
            }
            return request.fulfill(answer);
         });
         for (const script of initScripts) {
            await context.addInitScript(script);
         }
         const page = await context.newPage();
         await page.emulateMedia({
            forcedColors: media.forcedColors ? 'active' : 'none',
            reducedMotion: media.reducedMotion ? 'reduce' : 'no-preference',
         });
         const errors = [];
         page.on('pageerror', (error) => errors.push(String(error)));
         return {
            errors,
            keyboard: page.keyboard,
            goto: (url) => page.goto(url),
            url: () => page.url(),
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitForFunction: (fn, arg, options) => page.waitForFunction(fn, arg, options),
            click: (selector) => page.click(selector),
            focus: (selector) => page.focus(selector),
            $eval: (selector, fn, arg) => page.$eval(selector, fn, arg),
            $$eval: (selector, fn, arg) => page.$$eval(selector, fn, arg),
            textContent: (selector) => page.textContent(selector),
            screenshot: (options) => page.screenshot(Object.assign({ animations: 'disabled' }, options)),
            elementScreenshot: (selector) => page.locator(selector).first().screenshot({ animations: 'disabled' }),
            addScriptTag: (options) => page.addScriptTag(options),
            waitForTimeout: (ms) => page.waitForTimeout(ms),
            close: () => context.close(),
         };
      },
      close: () => browser.close(),
   };
}

// A pulseaudio daemon of our own, with a null sink that plays in real time.
async function startAudioSink() {
   const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plura-pulse-'));
   const socket = path.join(dir, 'native');
   const daemon = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
      '--load=module-null-sink sink_name=nullsink',
      '--load=module-native-protocol-unix socket=' + socket + ' auth-anonymous=1'],
   { stdio: 'ignore', env: Object.assign({}, process.env, { HOME: dir, XDG_RUNTIME_DIR: dir }) });
   for (let i = 0; i < 200 && !fs.existsSync(socket); i++) {
      await sleep(25);
   }
   if (!fs.existsSync(socket)) {
      daemon.kill();
      throw new Error('the pulseaudio null sink did not start');
   }
   const alsa = 'type pulse server "unix:' + socket + '"';
   fs.writeFileSync(path.join(dir, '.asoundrc'), 'pcm.!default { ' + alsa + ' }\nctl.!default { ' + alsa + ' }\n');
   return {
      home: dir,
      socket,
      stop() {
         daemon.kill();
         fs.rmSync(dir, { recursive: true, force: true });
      },
   };
}

// Playwright's "Shift+Tab" as puppeteer's separate presses.
function chordKeyboard(keyboard) {
   return {
      async press(chord) {
         const keys = chord.length > 1 ? chord.split('+') : [chord];
         const key = keys.pop();
         for (const modifier of keys) {
            await keyboard.down(modifier);
         }
         await keyboard.press(key);
         for (const modifier of keys.reverse()) {
            await keyboard.up(modifier);
         }
      },
   };
}

async function firefoxBrowser(media) {
   const puppeteer = require(path.join(MODULES, 'puppeteer-core'));
   const sink = await startAudioSink();
   let browser;
   try {
      browser = await puppeteer.launch({
         browser: 'firefox',
         executablePath: FIREFOX,
         headless: true,
         env: Object.assign({}, process.env, { HOME: sink.home }),
         extraPrefsFirefox: {
            // 1: audible media waits for a gesture on the page.
            'media.autoplay.default': media.requireGesture ? 1 : 0,
            'media.autoplay.blocking_policy': 0,
            'media.cubeb.backend': 'alsa',
            // Colours "always" overridden is Firefox's high-contrast mode, forced-colors: active.
            'browser.display.document_color_use': media.forcedColors ? 2 : 0,
            'ui.prefersReducedMotion': media.reducedMotion ? 1 : 0,
         },
      });
   } catch (error) {
      sink.stop();
      throw error;
   }
   return {
      async newPage({ width, height, route, initScripts }) {
         const context = await browser.createBrowserContext();
         const page = await context.newPage();
         await page.setViewport({ width, height });
         await page.setRequestInterception(true);
         page.on('request', (request) => {
            const answer = route(request.url());
            if (answer.continue) {
               request.continue();
            } else if (answer.abort) {
               request.abort();
            } else {
               request.respond({ status: answer.status, contentType: answer.contentType, body: answer.body });
            }
         });
         for (const script of initScripts) {
            await page.evaluateOnNewDocument(script);
         }
         const errors = [];
         page.on('pageerror', (error) => errors.push(String(error)));
         return {
            errors,
            keyboard: chordKeyboard(page.keyboard),
            goto: (url) => page.goto(url),
            url: () => page.url(),
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitForFunction: (fn, arg, options) => page.waitForFunction(fn,
               { timeout: options && options.timeout ? options.timeout : 30000, polling: 'raf' }, arg),
            click: (selector) => page.click(selector),
            focus: (selector) => page.focus(selector),
            $eval: (selector, fn, arg) => page.$eval(selector, fn, arg),
            $$eval: (selector, fn, arg) => page.$$eval(selector, fn, arg),
            textContent: (selector) => page.$eval(selector, (element) => element.textContent),
            screenshot: (options) => page.screenshot(options),
            elementScreenshot: async (selector) => Buffer.from(await (await page.$(selector)).screenshot()),
            addScriptTag: (options) => page.addScriptTag(options),
            waitForTimeout: (ms) => sleep(ms),
            close: () => context.close(),
         };
      },
      async close() {
         try {
            await browser.close();
         } finally {
            sink.stop();
         }
      },
   };
}

function launch(media = {}) {
   const name = engineName();
   if (name === 'webkit') {
      return webkitBrowser(media, startAudioSink);
   }
   return name === 'firefox' ? firefoxBrowser(media) : chromiumBrowser(media);
}

// What an engine cannot do, outside our control: a reason to skip a case there, or null.
const GESTURE_SCRIPTS = 'the driver runs every page script as a user gesture';
const LACKS = {
   chromium: { scriptsWithoutGesture: 'Playwright: ' + GESTURE_SCRIPTS },
   firefox: { scriptsWithoutGesture: 'puppeteer: ' + GESTURE_SCRIPTS },
   webkit: {
      forcedColors: 'WebKitGTK has no forced-colours mode: (forced-colors: active) never matches',
   },
};
function engineLacks(feature) {
   return (LACKS[engineName()] || {})[feature] || null;
}

module.exports = { launch, engineName, engineLacks };
