// Loads every sheet in Phaser 3 the way the README shows, with its WebGL renderer, and reports
// what Phaser made of it: the texture's size, every frame's rectangle and place in its full
// frame, every animation's frames, durations and the times at which playback shows each frame,
// and every frame as the renderer draws it. check-atlas compares them with the atlas and the PNG.
/* global Phaser */

// Bytes as base64, a short text to hand back to Node.
window.toBase64 = (bytes) => {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  }
  return btoa(text);
};

// Every frame drawn by itself at the canvas's top-left corner, as an Image of origin 0 shows it
// (a trimmed frame lands at its place in the full frame), and read back from the drawing buffer:
// premultiplied RGBA, rows top to bottom, frame side on a side.
function drawFrames(game, scene, sheets, reports) {
  const gl = game.renderer.gl;
  const height = game.canvas.height;
  const probe = scene.add.image(0, 0, sheets[0].key).setOrigin(0, 0);
  let time = 0;
  sheets.forEach((sheet, i) => {
    const drawn = {};
    for (const name of Object.keys(reports[i].frames)) {
      probe.setTexture(sheet.key, name);
      const { w, h } = reports[i].frames[name].source;
      game.step((time += 16), 16);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      const rows = new Uint8Array(w * h * 4);
      gl.readPixels(0, height - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rows);
      const pixels = new Uint8Array(w * h * 4);
      for (let y = 0; y < h; y++) pixels.set(rows.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
      drawn[name] = window.toBase64(pixels);
    }
    reports[i].drawn = drawn;
  });
  probe.destroy();
}

window.checkPhaser = (sheets, side) =>
  new Promise((resolve, reject) => {
    // Time steps of 1 ms from the start until the last frame has shown, one loop.
    function playback(sprite, key) {
      const anim = sprite.anims.get(key);
      sprite.play({ key, repeat: -1 });
      const shown = [{ frame: sprite.frame.name, at: 0 }];
      for (let t = 1; t <= anim.duration + 1; t++) {
        sprite.anims.update(t, 1);
        if (sprite.frame.name !== shown[shown.length - 1].frame) {
          shown.push({ frame: sprite.frame.name, at: t });
        }
      }
      return shown;
    }

    function report(scene, key) {
      const texture = scene.textures.get(key);
      const source = texture.getSourceImage();
      const frames = {};
      for (const name of texture.getFrameNames()) {
        const f = texture.get(name);
        const place = f.data.spriteSourceSize;
        frames[name] = {
          x: f.cutX, y: f.cutY, w: f.cutWidth, h: f.cutHeight, rotated: f.rotated, trimmed: f.trimmed,
          left: place.x, top: place.y, source: { w: f.realWidth, h: f.realHeight },
        };
      }
      // Animations of the sprite itself, so two characters may both have a "walk".
      const sprite = new Phaser.GameObjects.Sprite(scene, 0, 0, key);
      const animations = {};
      for (const anim of scene.anims.createFromAseprite(key, undefined, sprite)) {
        animations[anim.key] = {
          frames: anim.frames.map((f) => ({ frame: f.textureFrame, duration: f.duration })),
          playback: playback(sprite, anim.key),
        };
      }
      return { size: { w: source.width, h: source.height }, frames, animations };
    }

    class Check extends Phaser.Scene {
      preload() {
        this.load.on('loaderror', (file) => reject(new Error(`Phaser could not load ${file.src}`)));
        for (const sheet of sheets) this.load.aseprite(sheet.key, sheet.png, sheet.json);
      }
      create() {
        try {
          if (this.game.renderer.type !== Phaser.WEBGL) throw new Error('Phaser did not start its WebGL renderer');
          const reports = sheets.map((sheet) => report(this, sheet.key));
          // Drawn once create has returned, with the game's own loop asleep.
          this.game.loop.sleep();
          setTimeout(() => {
            try {
              drawFrames(this.game, this, sheets, reports);
              resolve(reports);
            } catch (error) {
              reject(error);
            }
          }, 0);
        } catch (error) {
          reject(error);
        }
      }
    }

    new Phaser.Game({
      type: Phaser.WEBGL, width: side, height: side, pixelArt: true, transparent: true,
      banner: false, audio: { noAudio: true }, scene: Check,
    });
  });
