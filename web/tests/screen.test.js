// The screen a player reads, checked from the DOM at a desktop's 1280x720 and a phone's 844x390:
// through the start-up chain, the menu, the garage, career level 1 won and lost, and the first
// level of every other mode with its pause panel, every button a player can reach lies inside
// the viewport, under nothing else (no other element, no advert), big enough for a finger on the
// phone; no text on screen is an object's name; a switch shows one face; the speedometer shows
// the speed the game reports.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const tarmac = process.env.TARMAC_BIN ?? join(root, 'build', 'default', 'tarmac');
const shots = process.env.TARMAC_SHOTS ?? join(root, 'build', 'browser-shots');

const DESKTOP = { viewport: { width: 1280, height: 720 } };
const PHONE = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('chromium not found on PATH (set CHROMIUM)');
}

let browser;
const servers = [];

function serve(extra = []) {
  const dir = mkdtempSync(join(tmpdir(), 'tarmac-screen-'));
  const child = spawn(tarmac, ['serve', '--port', '0', '--prefs', join(dir, 'prefs.sqlite3'), ...extra], { stdio: ['ignore', 'pipe', 'pipe'] });
  servers.push(child);
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      const m = /open (http:\/\/\S+)/.exec(String(d));
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`tarmac serve exited ${code}: ${log}`)));
  });
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill('SIGINT');
});

const waitScene = (page, name, timeout = 20000) => page.waitForFunction((n) => window.tarmac?.game.scene === n, name, { timeout });

// Waits until the scene shows the object at path (by the server's account) and the client has
// drawn the change.
async function waitShown(page, path, timeout = 30000) {
  await page.waitForFunction((p) => [...window.tarmac.game.objects.values()].some((o) => o.path === p && o.shown), path, { timeout });
  await page.waitForTimeout(150);
}

// Interstitials cover the screen for a few seconds; the checks look at the game beneath.
const closeAdverts = (page) => page.evaluate(() => document.querySelectorAll('#adverts .cover').forEach((c) => c.remove()));

async function press(page, path) {
  const button = page.locator(`#ui button[data-path="${path}"]`);
  await button.waitFor({ state: 'visible', timeout: 20000 });
  await closeAdverts(page);
  if (page.context()._options?.hasTouch) await button.tap();
  else await button.click();
}

// Everything the checks find wrong on the screen now, as readable lines.
const faults = (page, phone) => page.evaluate((phone) => {
  const found = [];
  const game = window.tarmac.game;
  const objects = [...game.objects.values()];
  const button = (o) => o.components.find((c) => c.type === 'Button');
  // The scene's object names that read as code, not as words (camel case, capitals run together,
  // underscores, a letter joined to a number), and as the words an object's name split up gives
  // where it names a piece of the screen ("Race Up Btn", "Main Menio Panel").
  const names = objects.map((o) => o.name);
  const codeNames = new Set(names.filter((n) => /[a-z][A-Z]|[A-Z]{2}|_|[a-zA-Z]\d/.test(n)));
  for (const n of names.filter((n) => /Btn|Panel|Pannel|Panle|Canvas|Png|_|[A-Z]{2}/.test(n)))
    codeNames.add(n.replace(/_/g, ' ').replace(/([a-z])([A-Z])/g, '$1 $2'));
  const lower = new Set([...codeNames].map((n) => n.toLowerCase()));
  const banners = [...document.querySelectorAll('#adverts .banner')].map((b) => b.getBoundingClientRect());
  const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const element of document.querySelectorAll('#ui button, #controls .pad')) {
    if (element.closest('[inert]')) continue;
    const r = element.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) continue;
    const name = `${element.textContent.trim() || element.dataset.control} (${element.dataset.path ?? 'pad'})`;
    if (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) found.push(`${name} lies outside the viewport`);
    if (phone && r.height < 44) found.push(`${name} is ${r.height.toFixed(1)} px tall`);
    for (const [fx, fy] of [[0.5, 0.5], [0.15, 0.2], [0.85, 0.2], [0.15, 0.8], [0.85, 0.8]]) {
      const top = document.elementFromPoint(r.left + fx * r.width, r.top + fy * r.height);
      if (top && top !== element && !element.contains(top)) {
        found.push(`${name} is covered by ${top.dataset?.path || top.className || top.tagName}`);
        break;
      }
    }
    for (const b of banners) if (meets(r, b)) found.push(`${name} lies under an advert banner`);
  }
  // Laid-out boxes keep apart (a modal one lies over the dimmed view on purpose), and the views
  // the world draws into the screen (mirrors, minimap) lie clear of every box and control.
  const boxes = [...document.querySelectorAll('#ui .panel.laid-out:not([inert]):not(.modal)')]
    .map((b) => [b.dataset.path || b.firstElementChild?.dataset.path, b.getBoundingClientRect()])
    .filter(([, r]) => r.width > 0 && r.height > 0);
  boxes.forEach(([a, ra], i) => boxes.slice(i + 1).forEach(([b, rb]) => {
    if (meets(ra, rb)) found.push(`${a} and ${b} overlap`);
  }));
  const controls = [...document.querySelectorAll('#controls > *')].map((c) => [c.dataset.control, c.getBoundingClientRect()]);
  for (const inset of window.tarmac.world.drawnInsets ?? []) {
    const r = { left: inset.left, top: inset.top, right: inset.left + inset.width, bottom: inset.top + inset.height };
    const name = `the view of ${game.objects.get(inset.id)?.path}`;
    for (const [other, rb] of [...boxes, ...controls, ...banners.map((b) => ['an advert banner', b])])
      if (meets(r, rb)) found.push(`${name} lies under ${other}`);
  }
  for (const element of document.querySelectorAll('#ui .words, #ui button .label, #captions div')) {
    const text = element.textContent.trim();
    if (lower.has(text.toLowerCase())) found.push(`"${text}" on screen is an object's name`);
  }
  const groups = new Map();
  for (const element of document.querySelectorAll('#ui button')) {
    const object = game.objects.get(Number(element.dataset.id));
    const toggle = object && button(object)?.fields.toggle;
    if (toggle) groups.set(toggle, (groups.get(toggle) ?? 0) + 1);
  }
  for (const [toggle, count] of groups) if (count > 1) found.push(`the switch "${toggle}" shows ${count} faces`);
  for (const speedometer of document.querySelectorAll('#ui [data-live="speed"]')) {
    const want = `${Math.round(game.state.speed ?? 0)} km/h`;
    if (speedometer.textContent.trim() !== want) found.push(`the speedometer reads "${speedometer.textContent}", the game ${want}`);
  }
  return found;
}, phone);

// Checks the screen as it is, and keeps a picture of it.
async function audit(page, phone, label) {
  await closeAdverts(page);
  await page.waitForTimeout(100);
  const kind = phone ? 'phone' : 'desktop';
  await page.screenshot({ path: join(shots, `screen-${kind}-${label}.png`) });
  assert.deepEqual(await faults(page, phone), [], `${kind}, ${label}`);
}

const fieldPath = (page, cls, field, index = 0) => page.evaluate(([c, f, i]) => {
  const objects = [...window.tarmac.game.objects.values()];
  const owner = objects.find((o) => o.components.some((k) => k.type === c));
  const value = owner.components.find((k) => k.type === c).fields[f];
  return window.tarmac.game.objects.get(Array.isArray(value) ? value[i] : value).path;
}, [cls, field, index]);

async function frontEnd(page, phone) {
  await waitScene(page, 'Splash');
  await page.waitForTimeout(300);
  await audit(page, phone, '1-splash');
  await waitScene(page, 'Splash_1');
  const privacy = await fieldPath(page, 'Splash_1', 'Privacy_Panel');
  await waitShown(page, privacy);
  await audit(page, phone, '2-privacy');
  await press(page, `${privacy}/Accept`);
  await waitScene(page, 'profie');
  const country = await fieldPath(page, 'profilee', 'countryP');
  await waitShown(page, country);
  await press(page, await fieldPath(page, 'profilee', 'miniCountry', 1));
  await page.waitForFunction(() => document.querySelector('#ui button.selected'));
  await audit(page, phone, '3-country');
  await press(page, `${country}/Next`);
  await press(page, `${await fieldPath(page, 'profilee', 'genderPanel')}/Male`);
  await press(page, await fieldPath(page, 'profilee', 'miniAvtar'));
  await page.waitForFunction(() => document.querySelector('#ui button.selected'));
  await audit(page, phone, '4-avatar');
  await press(page, `${await fieldPath(page, 'profilee', 'male_avtarP')}/Next`);
  const name = page.locator(`#ui input[data-path="${await fieldPath(page, 'profilee', 'nameInputField')}"]`);
  await name.waitFor({ state: 'visible', timeout: 10000 });
  await name.fill('Player');
  await name.press('Enter');
  await press(page, `${await fieldPath(page, 'profilee', 'nameP')}/Next`);
  await waitScene(page, 'MainMenio');
  const menu = await fieldPath(page, 'MainMenio', 'MainMenioPanel');
  await waitShown(page, menu);
  await audit(page, phone, '5-menu');
  await press(page, `${menu}/Play`);
  const garage = await fieldPath(page, 'MainMenio', 'Gargae');
  await waitShown(page, `${garage}/Select`);
  await audit(page, phone, '6-garage');
  await press(page, `${garage}/Select`);
  const modes = await fieldPath(page, 'MainMenio', 'ModeSelectionPanel');
  await waitShown(page, modes);
  await audit(page, phone, '7-modes');
  await press(page, `${modes}/Career`);
  const levels = await fieldPath(page, 'MainMenio', 'LevelSelectionPanel');
  await waitShown(page, levels);
  await audit(page, phone, '8-career-levels');
  await press(page, `${levels}/Level1`);
  await waitScene(page, 'GamePlay');
}

// Career level 1 as a new player plays it from the screen: OK on the instruction, then gas, and
// the left indicator switched on whenever its switch shows its on face again (when won).
async function careerLevel1(page, phone, obey) {
  await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 20000 });
  await page.waitForTimeout(300);
  await audit(page, phone, `9-career-driving`);
  const gas = async (down) => {
    const pad = page.locator('#controls [data-control="throttle"]');
    // The pedal goes with the driving controls: a level's end takes it away.
    if (phone && (down || await pad.count())) await pad.dispatchEvent(down ? 'pointerdown' : 'pointerup', { pointerType: 'touch', isPrimary: true });
    else if (down) await page.keyboard.down('ArrowUp');
    else await page.keyboard.up('ArrowUp');
  };
  await gas(true);
  await waitShown(page, 'Levels/Level1/OkayPanel');
  await gas(false);
  await audit(page, phone, '10-career-instruction');
  await press(page, 'Levels/Level1/OkayPanel/OkBtn');
  await page.waitForFunction(() => window.tarmac.game.state.speed < 1);
  await gas(true);
  await page.waitForFunction(() => window.tarmac.game.state.speed > 20, null, { timeout: 10000 });
  await audit(page, phone, '11-career-speed');
  const result = obey ? 'Canvas/LevelCompletePanel/YouWinPanel' : 'Canvas/LevelFailPanel1';
  const on = 'Canvas/Vhxcanvas/VHXCanvas/IndicatorData/Left_Ind_Btn_On';
  for (let i = 0; i < 400; i++) {
    const seen = await page.evaluate(([r, p]) => {
      const objects = [...window.tarmac.game.objects.values()];
      return { result: objects.some((o) => o.path === r && o.shown), on: !!document.querySelector(`#ui button[data-path="${p}"]`) };
    }, [result, on]);
    if (seen.result) break;
    if (obey && seen.on) await press(page, on).catch(() => {});
    await page.waitForTimeout(100);
  }
  await gas(false);
  await waitShown(page, result, 30000);
  await audit(page, phone, obey ? '12-career-won' : '12-career-failed');
}

async function otherModes(context, phone) {
  for (const [scene, pause] of [['Parking', 'Canvas/UI/PauseBtn'], ['Gameplay_racing', null], ['Gamemanager_Openworld', null]]) {
    const url = await serve(['--start', scene]);
    const page = await context.newPage();
    await page.goto(url);
    await waitScene(page, scene);
    await page.waitForTimeout(1500);
    await audit(page, phone, `mode-${scene}`);
    if (pause) {
      await press(page, pause);
      await waitShown(page, 'Canvas/Pausepanel', 15000);
      await audit(page, phone, `mode-${scene}-paused`);
    }
    await page.close();
  }
}

for (const [kind, options] of [['desktop', DESKTOP], ['phone', PHONE]]) {
  test(`the ${kind} screen: start-up, menu, garage, career level 1 ${kind === 'desktop' ? 'won' : 'lost'}, each mode's first level`, { timeout: 240000 }, async () => {
    const phone = kind === 'phone';
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(await serve());
    await frontEnd(page, phone);
    await careerLevel1(page, phone, !phone);
    await otherModes(context, phone);
    await context.close();
  });
}
