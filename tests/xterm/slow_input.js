// Runs a program in a pseudo-terminal of its own and hands it what is typed at this terminal,
// and what this terminal answers, DELAY milliseconds late, in order, as a slow link does; its
// output and the window's size pass at once. Arguments: DELAY PROGRAM.
'use strict';
const pty = require('node-pty');

const [delay, program] = process.argv.slice(2);
const child = pty.spawn(program, [], {
  name: process.env.TERM,
  rows: process.stdout.rows,
  cols: process.stdout.columns,
  cwd: process.cwd(),
  env: process.env,
  encoding: null,
});
process.stdin.setRawMode(true);
process.stdin.on('data', (bytes) => setTimeout(() => child.write(bytes), Number(delay)));
process.stdout.on('resize', () => child.resize(process.stdout.columns, process.stdout.rows));
child.onData((bytes) => process.stdout.write(bytes));
child.onExit(({ exitCode }) => process.exit(exitCode));
