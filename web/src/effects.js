// What the player hears and the things the game shows beside the world: a short synthesized
// cue per sound, a caption for every sound (a muted player still knows), advert placeholders,
// notices for opened addresses and the debug overlay of log lines.

// An interstitial placeholder closes itself after this long, as real ones do, or by its button.
const INTERSTITIAL_SECONDS = 5;

const cueNotes = {
  tick: [[1200, 0.03]],
  warning: [[440, 0.15], [330, 0.25]],
  win: [[523, 0.12], [659, 0.12], [784, 0.25]],
  cue: [[660, 0.1]],
};

export class Effects {
  constructor(game) {
    this.game = game;
    this.audio = null;
    this.music = new Map(); // object path -> oscillator loop
    this.adverts = document.getElementById('adverts');
    this.notices = document.getElementById('notices');
    this.captions = document.getElementById('captions');
    this.debug = document.getElementById('debug');
    window.addEventListener('keydown', (e) => {
      if (e.key === 'F2') this.debug.hidden = !this.debug.hidden;
    });
  }

  context() {
    if (!this.audio && window.AudioContext) this.audio = new AudioContext();
    return this.audio;
  }

  volume() {
    return this.game.state.volume ?? 1;
  }

  sceneLoaded() {
    for (const stop of this.music.values()) stop();
    this.music.clear();
    for (const banner of this.adverts.querySelectorAll('.banner')) banner.remove();
  }

  event(e) {
    if (['log', 'warn', 'load', 'refused'].includes(e.kind)) this.debugLine(`${e.frame} ${e.kind} ${e.subject} ${e.detail}`);
    if (e.kind === 'play') this.play(e.subject, e.detail);
    else if (e.kind === 'stop' || e.kind === 'pause') this.stopMusic(e.subject);
    else if (e.kind === 'hide') this.stopMusicUnder(e.subject);
    else if (e.kind.startsWith('banner ')) this.banner(e.kind.slice(7));
    else if (e.kind === 'hide bottom-left') this.adverts.querySelector('.banner.bottom-left')?.remove();
    else if (e.kind === 'interstitial') this.cover('Advert', 0, INTERSTITIAL_SECONDS);
    else if (e.kind === 'rewarded') this.cover('Rewarded video', 3);
    else if (e.kind === 'open') this.notice(e.subject);
    else if (e.kind === 'vibrate') navigator.vibrate?.(200);
  }

  caption(text) {
    const line = document.createElement('div');
    line.textContent = text;
    this.captions.append(line);
    setTimeout(() => line.remove(), 2500);
  }

  // The sound as the scene declares it: its kind and caption (the clip's name when it has none).
  sound(path, clip) {
    const object = [...this.game.objects.values()].find((o) => o.traceName === path || o.path === path);
    const fields = object?.components?.find((c) => c.type === 'AudioSource')?.fields ?? {};
    const cue = cueNotes[fields.cue] || fields.cue === 'music' ? fields.cue : 'cue';
    const words = fields.caption || (fields.clip ?? clip ?? '').replace(/[_-]+/g, ' ').replace(/([a-z])([A-Z])/g, '$1 $2').toLowerCase();
    return { cue, words };
  }

  play(path, clip) {
    const { cue, words } = this.sound(path, clip);
    if (words) this.caption(`♪ ${words}`);
    const ctx = this.context();
    if (!ctx) return;
    // Music keeps playing silently while the volume is 0, so turning it up is heard at once.
    if (cue === 'music') {
      this.startMusic(path, ctx);
      return;
    }
    if (this.volume() <= 0) return;
    let at = ctx.currentTime;
    for (const [frequency, length] of cueNotes[cue]) {
      this.tone(ctx, frequency, at, length, 0.2 * this.volume());
      at += length;
    }
  }

  tone(ctx, frequency, at, length, gain) {
    const osc = ctx.createOscillator();
    const amp = ctx.createGain();
    osc.frequency.value = frequency;
    amp.gain.setValueAtTime(gain, at);
    amp.gain.exponentialRampToValueAtTime(0.0001, at + length);
    osc.connect(amp).connect(ctx.destination);
    osc.start(at);
    osc.stop(at + length + 0.02);
  }

  startMusic(path, ctx) {
    if (this.music.has(path)) return;
    const amp = ctx.createGain();
    amp.connect(ctx.destination);
    const notes = [262, 330, 392, 330];
    let step = 0;
    const timer = setInterval(() => {
      amp.gain.value = 0.03 * this.volume();
      if (this.volume() <= 0) return;
      const osc = ctx.createOscillator();
      osc.frequency.value = notes[step++ % notes.length];
      osc.connect(amp);
      osc.start();
      osc.stop(ctx.currentTime + 0.3);
    }, 400);
    this.music.set(path, () => {
      clearInterval(timer);
      amp.disconnect();
    });
  }

  stopMusic(path) {
    this.music.get(path)?.();
    this.music.delete(path);
  }

  // Music plays only while its object is active: hiding it or a parent stops it.
  stopMusicUnder(path) {
    for (const playing of [...this.music.keys()])
      if (playing === path || playing.startsWith(`${path}/`)) this.stopMusic(playing);
  }

  banner(corner) {
    if (this.adverts.querySelector(`.banner.${corner}`)) return;
    const banner = document.createElement('div');
    banner.className = `banner ${corner}`;
    banner.dataset.advert = `banner ${corner}`;
    banner.textContent = 'Advert';
    this.adverts.append(banner);
  }

  cover(title, countdown, closeAfter = 0) {
    const cover = document.createElement('div');
    cover.className = 'cover';
    cover.dataset.advert = title;
    const heading = document.createElement('div');
    heading.textContent = title;
    const close = document.createElement('button');
    close.textContent = 'Close';
    close.addEventListener('click', () => cover.remove());
    cover.append(heading, close);
    if (countdown > 0) {
      let left = countdown;
      close.disabled = true;
      close.textContent = `Close in ${left}`;
      const timer = setInterval(() => {
        left -= 1;
        if (left > 0) close.textContent = `Close in ${left}`;
        else {
          clearInterval(timer);
          close.disabled = false;
          close.textContent = 'Close';
        }
      }, 1000);
    }
    if (closeAfter > 0) setTimeout(() => cover.remove(), closeAfter * 1000);
    this.adverts.append(cover);
  }

  notice(url) {
    const notice = document.createElement('div');
    notice.className = 'notice';
    const link = document.createElement('a');
    link.href = /^https?:\/\//.test(url) ? url : '#';
    link.target = '_blank';
    link.rel = 'noopener noreferrer';
    link.textContent = url;
    notice.append('The game opens ', link);
    this.notices.append(notice);
    setTimeout(() => notice.remove(), 8000);
  }

  debugLine(text) {
    const line = document.createElement('div');
    line.textContent = text;
    this.debug.append(line);
    while (this.debug.childElementCount > 200) this.debug.firstChild.remove();
  }
}
