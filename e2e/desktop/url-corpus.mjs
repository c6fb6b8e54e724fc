// Writes desktop/tests/data/url_corpus.json: what Node's WHATWG URL makes of a corpus of inputs, as the
// expected answers for the shell's own URL parser. Run with `node e2e/desktop/url-corpus.mjs` after
// changing the corpus; the fixture is committed so the C++ tests need no Node.
//
// Characters new in recent Unicode versions are left out: Node bundles a newer ICU than the system's.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = join(here, '../../desktop/tests/data/url_corpus.json');

const names = [
  'example.com', 'EXAMPLE.COM', 'Www.Example.Com', 'example.com.', 'example.com..', 'a..b', '.a', '..', '.',
  'localhost', 'app.localhost', 'printer.local.', 'x', '-a.b', 'a-.b', 'ab--cd.ef', 'a_b.com', 'a~b.com',
  'a!b.com', 'a$b.com', 'a&b.com', "a'b.com", 'a(b).com', 'a*b.com', 'a+b.com', 'a,b.com', 'a;b.com',
  'a=b.com', 'a`b.com', 'a{b}.com', 'a"b.com',
  // percent-escapes in hosts are decoded before IDNA
  'ex%41mple.com', '%65xample.com', 'ex%2541.com', 'a%2Eb.com', 'a%2eb', '%C3%BC.de', '%C3%9C.de', '%FF.com',
  '%C3.com', '%E2%80%8D.com', 'a%20b.com', 'a%00b.com', 'a%7Fb.com', 'a%2Fb.com', 'a%3Ab.com', 'a%40b.com',
  'a%5Bb.com', 'a%25b.com', '%', '%zz.com', 'a%.com',
  // forbidden host code points
  'a<b.com', 'a>b.com', 'a^b.com', 'a|b.com', 'a[b.com', 'a]b.com', 'a\u0001b.com', 'a\u007fb.com',
  // international names
  'münchen.de', 'MÜNCHEN.DE', 'faß.de', 'FASS.de', 'xn--mnchen-3ya.de', 'XN--MNCHEN-3YA.DE', 'xn--zca.de',
  'bücher.example', '日本.jp', '例え.テスト', 'пример.рф', 'παράδειγμα.δοκιμή', 'ﬀ.com', '①.com', 'Ⅸ.com',
  'ＡＢＣ.com', 'ａ。ｂ', 'a。b.com', 'a．b.com', 'a｡b.com', 'ab\u00ADcd.com', 'a\u200Bb.com', 'a\u2060b.com',
  'a\uFEFFb.com', '\u0661\u0662\u0663.com', 'אב.com', 'a\u05D0.com', '\u05D0\u0661.com', 'a\u200Cb.com',
  '\u0915\u094D\u200C.com', 'a\u200Db.com', 'a\u0301.com', '\u0301a.com', 'ç.com', 'C\u0327.com', 'é.xn--p1ai',
  'xn--', 'xn--a', 'xn--a.com', 'xn--ab-c.de', 'xn--55qx5d.cn', 'xn--55qX5d.CN', 'xn--ls8h.la', 'xn--abc-',
  'xn---', 'xn--zca.xn--zca', 'a.xn--nxasmq6b', 'ᄀ.com', 'ǅ.com', '\u2024.com', 'a\u2024b', '™.com', '℡.com',
  '\u3002', '\uFF0E\uFF0E', '⒈.com', 'a\u3000b.com', 'a\u00A0b.com',
  // names that end in a number go to the IPv4 parser
  '1.2.3.a', 'a.0x1', 'foo.09', 'foo.0x', 'foo.0xg', '1.2.3.0x', 'a.1', 'a.1.', 'a.b.', 'a.0X10',
];

const ipv4 = [
  '127.0.0.1', '0x7f.0.0.1', '0X7F.0.0.1', '0x7f000001', '2130706433', '0177.0.0.1', '017700000001', '127.1',
  '127.0.1', '1.2.3.4.', '1.2.3.4..', '256.0.0.1', '1.2.3.256', '1.2.65535', '1.2.65536', '1.16777215',
  '1.16777216', '1.2.3.4.5', '0x', '0x.0x.0', '0', '00', '0.0.0.0', '4294967295', '4294967296', '09.1.1.1',
  '1.2.3.09', '08', '0x100000000', '0xffffffff', '0xFFFFFFFF', '0x0000000000000000000007f.1', '00000000000000000000000177.1',
  '99999999999999999999999', '%31%32%37.0.0.1', '１２７.0.0.1', '127。0。0。1', '127.0.0.1.', '.127.0.0.1', '1..2.3',
  '192.168.1.1', '10.1.2.3', '11.22.33.44', '169.254.1.1', '100.64.0.1', '0x1.0x2.0x3.0x4', '1.0x2.03.4',
  '0.0x0.00.000', '255.255.255.255', '1.2.3', '1.2', '1',
];

const ipv6 = [
  '[::1]', '[::]', '[1:2:3:4:5:6:7:8]', '[1::8]', '[::ffff:127.0.0.1]', '[::127.0.0.1]', '[1:2:3:4:5:6:1.2.3.4]',
  '[1:2:3:4:5:6:7:1.2.3.4]', '[2001:DB8::1]', '[2001:db8:0:0:1:0:0:1]', '[0:0:1:0:0:0:1:0]', '[1:0:0:2:0:0:0:3]',
  '[0:0:0:0:0:0:0:1]', '[1:0:0:0:0:0:0:0]', '[0001:0002::0003]', '[fe80::1%25eth0]', '[fe80::1%eth0]',
  '[1::2::3]', '[12345::]', '[::1.2.3]', '[::01.2.3.4]', '[::1.2.3.4.5]', '[::1.2.3.256]', '[::1.2.3.4x]',
  '[g::1]', '[ 1::]', '[1:2:3:4:5:6:7:8:9]', '[1:2:3:4:5:6:7]', '[1:]', '[:1]', '[::1', '::1]', '[[::1]]',
  '[]', '[:]', '[:::]', '[1:2:3:4:5:6:7::]', '[::2:3:4:5:6:7:8]', '[1:2:3:4::5:6:7:8]', '[::ffff:1.2.3.4]',
  '[2a00:1::5]', '[fc00::1]', '[FFFF::]', '[::1.2.3.]', '[::.1.2.3]', '[１::]', '[%3A%3A1]', '[::1]x', 'x[::1]',
  '[0:0::0:0:0:1.2.3.4]', '[0::0:0:0:0:0:0]',
];

const inputs = new Set();
const add = (s) => inputs.add(s);

for (const h of names) {
  add(`http://${h}/`);
  add(`https://${h}/path`);
}
for (const h of ['example.com', 'münchen.de', 'a..b', 'xn--zca.de', 'a%41.com']) {
  for (const scheme of ['ws', 'wss', 'ftp', 'foo', 'file']) add(`${scheme}://${h}/`);
}
for (const h of ipv4) add(`http://${h}/`);
for (const h of ipv4.slice(0, 20)) add(`foo://${h}/`);
for (const h of ipv6) add(`http://${h}/`);
for (const h of ipv6.slice(0, 12)) add(`foo://${h}/`);

const ports = ['80', '443', '0', '65535', '65536', '8080', '00080', '0443', '+80', '-1', '80a', '', '99999999999',
  '1 ', ' 1', '8%30', '２'];
for (const port of ports) {
  add(`http://example.com:${port}/`);
  add(`https://example.com:${port}/`);
}
for (const scheme of ['ws', 'wss', 'ftp', 'foo']) for (const port of ['21', '80', '443']) add(`${scheme}://a.com:${port}/`);
add('http://[::1]:80/');
add('https://[::1]:443/x');
add('http://1.2.3.4:8443/');
add('http://a.com:/');
add('http://a.com::80/');

const whole = [
  // schemes
  'HTTP://EXAMPLE.COM/', 'HtTpS://Example.COM/A', 'ftp://example.com', 'mailto:a@b.com', 'MAILTO:A@B.COM',
  'javascript:alert(1)', 'data:text/plain,hi', 'http:', 'https:', 'http:/', 'http://', 'http:///', 'http:////a.com',
  'http:a.com', 'http:/a.com', 'https:\\\\a.com\\b\\c', 'http:\\/a.com', 'http:/\\/\\a.com', 'a:', '1http://a.com',
  '+http://a.com', 'ht tp://a.com', 'h\tttp://a.com', 'web+demo://a/b', 'web+demo:/.//x', 'foo:/', 'foo://',
  'foo:///', 'foo:////x', 'foo://a:1/', 'foo://a:/', 'foo://@a/', 'foo://a b/', 'foo://a%/', 'foo://ü/', 'urn:a:b',
  'file:', 'file:/', 'file://', 'file:///', 'file:///C:/a', 'file:///C|/a', 'file://C:/a', 'file://localhost/x',
  'file://LOCALHOST/x', 'file://host/x', 'file:x', 'file:/x/../..', 'file:///C:/../..', 'file://ü/',
  // user info
  'http://user@a.com/', 'http://user:pass@a.com/', 'http://:pass@a.com/', 'http://user:@a.com/', 'http://:@a.com/',
  'http://@a.com/', 'http://@@a.com/', 'http://a@b@c.com/', 'http://us er@a.com/', 'http://u%40@a.com/',
  'http://ü:ö@a.com/', 'http://a:b:c@d.com/', 'http://user@/', 'http://user@:80/', 'http://user@[::1]/',
  'http://us/er@a.com/', 'http://us\\er@a.com/', 'foo://us\\er@a.com/', 'http://u?x@a.com/', 'http://u#x@a.com/',
  'http://u;=[]^|@a.com/', 'http://"`{}<>@a.com/',
  // paths, query, fragment
  'http://a.com', 'http://a.com/a/../b', 'http://a.com/a/./b', 'http://a.com/%2e%2E/x', 'http://a.com/a/%2e',
  'http://a.com/a/..', 'http://a.com/../../x', 'http://a.com/a b', 'http://a.com/ü', 'http://a.com/{}`"<>',
  'http://a.com/?', 'http://a.com/?q=1&r=ü', "http://a.com/?'", "foo://a/?'", 'http://a.com/?"<>`', 'http://a.com/#',
  'http://a.com/#f g`"<>', 'http://a.com?q', 'http://a.com#f', 'http://a.com/x?y#z?w#v', 'http://a.com\\x\\y',
  'foo://a\\x', 'http://a.com/%zz', 'http://a.com/%', 'http://a.com/a%2Fb', 'http://a.com/.', 'http://a.com/..',
  'http://a.com/./', 'http://a.com/a/.%2E/b', 'http://a.com/%00', 'http://a.com/\u00A0',
  'http://a.com/a^b', 'http://a.com/^/x^', 'foo://h/a^b', 'http://a.com/?a^b#c^d',
  // opaque paths: a space just before the query or fragment
  'foo:a b ?q', 'foo:a b #f', 'foo:a  ?q', 'mailto:x ?subject=y', 'data:text/plain,a b ?x', 'foo:a b', 'foo:a b ?',
  'foo:a\t ?x', 'foo:a ?b ?c',
  // whitespace: edges are trimmed, tabs and line breaks inside are dropped, other spaces stay or refuse
  ' http://a.com/ ', '\u0000http://a.com/\u001F', '\thttp://a.com/\n', 'http://a.\tcom/', 'http://a.com/\tb',
  'htt\np://a.com/', 'http://a.com/?x\ry', 'http:// a.com/', 'http://a .com/', 'http://a.com/ ?x', '\u00A0http://a.com/',
  'http://a.com/\u3000', 'http://a\u2028b.com/', 'http://a\u0085b.com/',
  // odd mixes
  'http://[::1]@a.com/', 'http://a.com@[::1]/', 'http://a.com:80@b.com/', 'http://a.com/@b.com', 'http://?', 'http://#',
  'http://a.com?@b.com', 'http://a.com#@b.com', 'https://0x7f.1:443/', 'https://%30x7f.1/', 'http://[::1]:65536/',
  'http://[::1]:x/', 'http://[::1]/../x', 'http://ü.com:80/ü?ü#ü',
];
whole.forEach(add);

// 2,048 and 2,049 bytes: the parser itself has no limit.
add(`https://example.com/${'a'.repeat(2048 - 'https://example.com/'.length)}`);

const corpus = [...inputs].map((input) => {
  try {
    const u = new URL(input);
    return {
      input,
      ok: true,
      href: u.href,
      scheme: u.protocol.slice(0, -1),
      username: u.username,
      password: u.password,
      host: u.hostname,
      port: u.port,
    };
  } catch {
    return { input, ok: false };
  }
});

// One case a line keeps the fixture's diffs readable.
const lines = corpus.map((c) => JSON.stringify(c)).join(',\n');
writeFileSync(out, `{"node": ${JSON.stringify(process.version)}, "cases": [\n${lines}\n]}\n`);
console.log(`${corpus.length} cases, ${corpus.filter((c) => c.ok).length} parse, written to ${out}`);
