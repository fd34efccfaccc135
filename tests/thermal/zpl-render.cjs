// Draws the first label of a ZPL file into a PNG with an independent ZPL renderer (the npm
// package zpl-renderer-js, which the test scripts install), for the tests to read back.
//   node zpl-render.cjs LABEL.zpl OUT.png WIDTH_MM HEIGHT_MM DOTS_PER_MM NPM_FOLDER
const fs = require('fs');
const path = require('path');

// The renderer's runtime wants the web crypto object, which older Node versions keep apart.
if (!globalThis.crypto) globalThis.crypto = require('crypto').webcrypto;

const [zplFile, pngFile, width, height, dotsPerMm, npmFolder] = process.argv.slice(2);
const { ready } = require(path.join(npmFolder, 'node_modules', 'zpl-renderer-js'));

ready
  .then(async ({ api }) => {
    const zpl = fs.readFileSync(zplFile, 'latin1');
    const png = await api.zplToBase64Async(zpl, Number(width), Number(height), Number(dotsPerMm));
    fs.writeFileSync(pngFile, Buffer.from(png, 'base64'));
    process.exit(0);
  })
  .catch((error) => {
    console.error(String(error));
    process.exit(1);
  });
