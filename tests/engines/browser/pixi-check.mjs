// Loads every sheet in PixiJS 8 the way the README shows, each with its own cache prefix, with
// its WebGL renderer, and reports what PixiJS made of it: the texture's size, every frame's
// rectangle and place in its full frame, which texture the global cache returns for each
// prefixed frame name, every animation's frames and playback times, and every frame as the
// renderer draws it. check-atlas compares them with the atlas and the PNG.
import {
  AnimatedSprite, Application, Assets, Container, Rectangle, RendererType, Sprite,
} from '/lib/pixi.mjs';

// The README's snippet: an animation as frames that keep the atlas's durations.
function framesOf(sheet, animation) {
  return sheet.data.animations[animation].map((name) => ({
    texture: sheet.textures[name],
    time: sheet.data.frames[name].duration,
  }));
}

// Steps of 1 ms (a ticker's deltaTime counts frames of 1/60 s) over one loop.
function playback(sprite, nameOf, total) {
  const step = { deltaTime: 60 / 1000, deltaMS: 1 };
  sprite.play();
  const shown = [{ frame: nameOf(sprite.texture), at: 0 }];
  for (let t = 1; t <= total + 1; t++) {
    sprite.update(step);
    const frame = nameOf(sprite.texture);
    if (frame !== shown[shown.length - 1].frame) shown.push({ frame, at: t });
  }
  return shown;
}

function report(sheet, prefix) {
  const names = new Map(Object.entries(sheet.textures).map(([name, t]) => [t, name]));
  const nameOf = (texture) => names.get(texture) ?? '(not a frame of this sheet)';
  const frames = {};
  const cached = {};
  for (const [name, texture] of Object.entries(sheet.textures)) {
    const f = texture.frame;
    frames[name] = {
      x: f.x, y: f.y, w: f.width, h: f.height, rotated: texture.rotate !== 0, trimmed: !!texture.trim,
      left: texture.trim?.x ?? 0, top: texture.trim?.y ?? 0,
      source: { w: texture.orig.width, h: texture.orig.height },
    };
    cached[name] = Assets.get(prefix + name) === texture;
  }
  const animations = {};
  for (const [animation, textures] of Object.entries(sheet.animations)) {
    const frameObjects = framesOf(sheet, animation);
    const sprite = new AnimatedSprite({ textures: frameObjects, autoUpdate: false });
    const total = frameObjects.reduce((sum, f) => sum + f.time, 0);
    animations[animation] = {
      frames: textures.map((t, i) => ({ frame: nameOf(t), duration: frameObjects[i].time })),
      playback: playback(sprite, nameOf, total),
    };
    sprite.destroy();
  }
  const source = Object.values(sheet.textures)[0]?.source;
  return { size: { w: source?.width, h: source?.height }, frames, cached, animations };
}

// Bytes as base64, a short text to hand back to Node.
function toBase64(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  }
  return btoa(text);
}

// Every frame as a Sprite at the top-left corner of its full frame (a trimmed frame lands at its
// place in it), extracted from the renderer: premultiplied RGBA, rows top to bottom.
function drawFrames(app, sheet, report) {
  const drawn = {};
  for (const [name, texture] of Object.entries(sheet.textures)) {
    const stage = new Container();
    stage.addChild(new Sprite(texture));
    const { w, h } = report.frames[name].source;
    const { pixels } = app.renderer.extract.pixels({ target: stage, frame: new Rectangle(0, 0, w, h) });
    drawn[name] = toBase64(new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.length));
    stage.destroy({ children: true });
  }
  return drawn;
}

export async function checkPixi(sheets, side) {
  const app = new Application();
  await app.init({ preference: 'webgl', width: side, height: side, backgroundAlpha: 0 });
  if (app.renderer.type !== RendererType.WEBGL) throw new Error('PixiJS did not start its WebGL renderer');
  const loaded = [];
  for (const sheet of sheets) {
    const prefix = `${sheet.key}/`;
    const data = { cachePrefix: prefix, textureOptions: { scaleMode: 'nearest' } };
    loaded.push({ prefix, sheet: await Assets.load({ alias: sheet.key, src: sheet.json, data }) });
  }
  // Reported once all are loaded, so a later sheet that took an earlier one's names shows.
  const reports = loaded.map(({ sheet, prefix }) => report(sheet, prefix));
  loaded.forEach(({ sheet }, i) => { reports[i].drawn = drawFrames(app, sheet, reports[i]); });
  // Every animation drawn once, so a texture the renderer cannot use shows as an error.
  for (const { sheet } of loaded) {
    for (const animation of Object.keys(sheet.data.animations)) {
      app.stage.addChild(new AnimatedSprite(framesOf(sheet, animation)));
    }
  }
  app.render();
  app.destroy();
  return reports;
}
