// Runs a program in a pseudo-terminal read by a headless xterm.js, a terminal that wraps the
// lines above the cursor again at a resize and, as an option, the cursor's line too. The test
// drives it with one command a line on standard input and gets one answer a line back:
//   type HEX             the bytes typed
//   resize ROWS COLUMNS  the window's new size: the terminal's rows first, then the program's
//   delay MS             what the terminal answers reaches the program that much later
//   dump                 "cursor ROW COLUMN BASE", then every row of the scrollback and the
//                        window (BASE is the first row of the window), each in full, with a "+"
//                        before one that continues the row above it or a "|" before one that
//                        does not, then "end"
// Each command is answered once everything the program wrote before it has been read.
// Arguments: ROWS COLUMNS REFLOW_CURSOR_LINE (0 or 1) RAW_FILE PROGRAM. What the program writes
// goes to RAW_FILE, byte for byte, as it arrives.
'use strict';
const fs = require('fs');
const readline = require('readline');
const pty = require('node-pty');
const { Terminal } = require('@xterm/headless');

const [rows, columns, reflow, rawFile, program] = process.argv.slice(2);
const term = new Terminal({
  rows: Number(rows),
  cols: Number(columns),
  scrollback: 1000,
  allowProposedApi: true,
  reflowCursorLine: reflow === '1',
});
const child = pty.spawn(program, [], {
  name: 'xterm-256color',
  rows: Number(rows),
  cols: Number(columns),
  cwd: process.cwd(),
  env: environment(),
  encoding: null,
});
// The terminal's own environment, not that of the terminal the tests run in. Cutting the cursor's
// line, it stands for the code editor's terminal, which says so.
function environment() {
  const env = { ...process.env, TERM: 'xterm-256color' };
  for (const name of ['TERM_PROGRAM', 'XTERM_VERSION', 'VIM_TERMINAL', 'KONSOLE_VERSION', 'TMUX']) {
    delete env[name];
  }
  if (reflow !== '1') env.TERM_PROGRAM = 'vscode';
  return env;
}
const raw = fs.openSync(rawFile, 'w');
let delay = 0;

child.onData((data) => {
  fs.writeSync(raw, data);
  term.write(data);
});
term.onData((answer) => {
  if (delay === 0) child.write(answer);
  else setTimeout(() => child.write(answer), delay);
});
child.onExit(() => {
  fs.closeSync(raw);
  process.exit(0);
});

// Everything written so far has been parsed once the terminal calls back.
const settled = () => new Promise((resolve) => term.write('', resolve));

function dump() {
  const buffer = term.buffer.active;
  const out = [`cursor ${buffer.cursorY} ${buffer.cursorX} ${buffer.baseY}`];
  for (let i = 0; i < buffer.length; ++i) {
    const line = buffer.getLine(i);
    out.push((line.isWrapped ? '+' : '|') + line.translateToString(false));
  }
  out.push('end');
  return out.join('\n');
}

const commands = {
  type: (hex) => child.write(Buffer.from(hex, 'hex')),
  resize: (r, c) => {
    term.resize(Number(c), Number(r));
    child.resize(Number(c), Number(r));
  },
  delay: (ms) => {
    delay = Number(ms);
  },
  dump: () => dump(),
};

const input = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
input.on('line', (line) => {
  const [name, ...args] = line.split(' ');
  queue = queue.then(async () => {
    await settled();
    const answer = commands[name] ? commands[name](...args) : `unknown ${name}`;
    process.stdout.write((answer ?? 'ok') + '\n');
  });
});
input.on('close', () => child.kill('SIGKILL'));
