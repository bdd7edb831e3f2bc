// Writes a Godot 4 resource pack (.pck, pack format 3, as Godot 4.6 writes its own): a
// header, the files' bytes, then the directory of their paths, places, sizes and MD5 sums.
// Every number is little-endian. Only what the check needs: no encryption, no sparse bundle.
import { createHash } from 'node:crypto';

const MAGIC = 0x43504447;  // "GDPC"
const FORMAT_VERSION = 3;
const REL_FILEBASE = 1 << 1;  // file offsets count from the file base, not the pack's start
const ALIGN = 16;             // where each file's bytes start, as the engine's own packs do
const HEADER_BYTES = 4 * 6 + 8 + 8 + 16 * 4;  // magic..flags, file base, directory, reserved

const align = (n) => Math.ceil(n / ALIGN) * ALIGN;

// files: [{ path, data }], path relative to res:// with '/' between folders, data a Buffer.
// engine: [major, minor, patch] of the engine the pack is meant for.
export function makePack(files, engine = [4, 6, 0]) {
  const fileBase = align(HEADER_BYTES);
  const places = [];
  let at = 0;
  for (const f of files) {
    places.push(at);
    at = align(at + f.data.length);
  }
  const directoryAt = fileBase + at;
  const entries = files.map((f, i) => {
    // The path without res://, NUL-padded to a multiple of 4 bytes; the length counts the
    // padding.
    const name = Buffer.from(f.path.replace(/^res:\/\//, ''), 'utf8');
    const padded = Buffer.alloc(Math.ceil(name.length / 4) * 4);
    name.copy(padded);
    const length = Buffer.alloc(4);
    length.writeUInt32LE(padded.length);
    const tail = Buffer.alloc(8 + 8 + 16 + 4);
    tail.writeBigUInt64LE(BigInt(places[i]), 0);
    tail.writeBigUInt64LE(BigInt(f.data.length), 8);
    createHash('md5').update(f.data).digest().copy(tail, 16);
    tail.writeUInt32LE(0, 32);  // flags: neither encrypted nor removed
    return Buffer.concat([length, padded, tail]);
  });
  const header = Buffer.alloc(fileBase);
  header.writeUInt32LE(MAGIC, 0);
  header.writeUInt32LE(FORMAT_VERSION, 4);
  engine.forEach((v, i) => header.writeUInt32LE(v, 8 + 4 * i));
  header.writeUInt32LE(REL_FILEBASE, 20);
  header.writeBigUInt64LE(BigInt(fileBase), 24);
  header.writeBigUInt64LE(BigInt(directoryAt), 32);
  const body = Buffer.alloc(at);
  files.forEach((f, i) => f.data.copy(body, places[i]));
  const count = Buffer.alloc(4);
  count.writeUInt32LE(files.length);
  return Buffer.concat([header, body, count, ...entries]);
}
