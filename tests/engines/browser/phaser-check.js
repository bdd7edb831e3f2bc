// Loads every sheet in Phaser 3 the way the README shows, and reports what Phaser made of it:
// the texture's size, every frame's rectangle, and every animation's frames, durations and
// the times at which playback shows each frame. check-atlas compares them with the atlas.
/* global Phaser */
window.checkPhaser = (sheets) =>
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
        frames[name] = {
          x: f.cutX, y: f.cutY, w: f.cutWidth, h: f.cutHeight, rotated: f.rotated, trimmed: f.trimmed,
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
          resolve(sheets.map((sheet) => report(this, sheet.key)));
        } catch (error) {
          reject(error);
        }
      }
    }

    new Phaser.Game({
      type: Phaser.AUTO, width: 64, height: 64, pixelArt: true, banner: false,
      audio: { noAudio: true }, scene: Check,
    });
  });
