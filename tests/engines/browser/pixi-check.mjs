// Loads every sheet in PixiJS 8 the way the README shows, each with its own cache prefix, and
// reports what PixiJS made of it: the texture's size, every frame's rectangle, which texture
// the global cache returns for each prefixed frame name, and every animation's frames and
// playback times. check-atlas compares them with the atlas.
import { AnimatedSprite, Application, Assets } from '/lib/pixi.mjs';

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

export async function checkPixi(sheets) {
  const app = new Application();
  await app.init({ width: 64, height: 64 });
  const loaded = [];
  for (const sheet of sheets) {
    const prefix = `${sheet.key}/`;
    const data = { cachePrefix: prefix, textureOptions: { scaleMode: 'nearest' } };
    loaded.push({ prefix, sheet: await Assets.load({ alias: sheet.key, src: sheet.json, data }) });
  }
  // Reported once all are loaded, so a later sheet that took an earlier one's names shows.
  const reports = loaded.map(({ sheet, prefix }) => report(sheet, prefix));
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
