// The sealed store format checked from outside the shell: Node's own AES-256-GCM opens what the shell wrote, and
// the shell opens what Node sealed. Needs the Secret Service (run through real-vault.sh) and the writer tool.
//   ORVANET_STORE_TOOL  path of the built store_crash_writer
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createCipheriv, createDecipheriv, createHash, randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const tool = process.env.ORVANET_STORE_TOOL;
assert.ok(tool, 'ORVANET_STORE_TOOL must name the store_crash_writer tool');

const root = mkdtempSync(join(tmpdir(), 'orvanet-format-'));
const appData = join(root, 'data', 'com.orvanet.app');
after(() => rmSync(root, { recursive: true, force: true }));

const digestOf = (ns) => createHash('sha256').update(ns, 'utf8').digest('hex');
const freshNamespace = () => `orvanet-workspace-v1:format-${randomBytes(8).toString('hex')}`;

// What the client writes: JSON.stringify output, here with a lone surrogate, U+2028 and non-ASCII text.
const recordText = () =>
  JSON.stringify({
    version: 42,
    items: [{ id: 'i_01', text: 'half an emoji \ud83d, whole 😀, café', note: 'line\u2028sep' }],
    events: [],
    people: [{ name: 'Zoë' }],
    areas: [],
    pending: [],
  });

function storeKey(ns) {
  const key = execFileSync('secret-tool', [
    'lookup',
    'service',
    'com.orvanet.secure-storage.v1',
    'account',
    `key:${digestOf(ns)}`,
  ]);
  assert.equal(key.length, 32, 'the vault holds a 32-byte key');
  return key;
}

function shellWrite(ns, text) {
  const file = join(root, `record-${randomBytes(4).toString('hex')}.json`);
  writeFileSync(file, text, 'utf8');
  execFileSync(tool, ['write', appData, ns, file]);
}

const shellRead = (ns) => JSON.parse(execFileSync(tool, ['read', appData, ns], { encoding: 'utf8' }));

test('a store.enc written by the shell opens with Node crypto to the exact record text', () => {
  const ns = freshNamespace();
  const text = recordText();
  shellWrite(ns, text);

  const folder = join(appData, 'secure', digestOf(ns));
  assert.deepEqual(readdirSync(folder), ['store.enc']);
  const file = readFileSync(join(folder, 'store.enc'));
  assert.equal(file.subarray(0, 8).toString('latin1'), 'ORVANET1');
  assert.equal(file.length, 8 + 12 + Buffer.byteLength(text, 'utf8') + 16);

  const decipher = createDecipheriv('aes-256-gcm', storeKey(ns), file.subarray(8, 20));
  decipher.setAAD(Buffer.from(ns, 'utf8'));
  decipher.setAuthTag(file.subarray(file.length - 16));
  const plain = Buffer.concat([decipher.update(file.subarray(20, file.length - 16)), decipher.final()]);
  assert.equal(plain.toString('utf8'), text);
});

test('a store.enc sealed by Node under the vault key is read back by the shell', () => {
  const ns = freshNamespace();
  shellWrite(ns, recordText()); // makes the key and the folder
  const text = JSON.stringify({ version: -3, items: [], events: [], people: [], areas: [], pending: [], lone: '\udc00' });

  const nonce = randomBytes(12);
  const cipher = createCipheriv('aes-256-gcm', storeKey(ns), nonce);
  cipher.setAAD(Buffer.from(ns, 'utf8'));
  const body = Buffer.concat([cipher.update(text, 'utf8'), cipher.final()]);
  const folder = join(appData, 'secure', digestOf(ns));
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'store.enc'), Buffer.concat([Buffer.from('ORVANET1', 'latin1'), nonce, body, cipher.getAuthTag()]));

  assert.deepEqual(shellRead(ns), { value: text, recovered: false });
});
