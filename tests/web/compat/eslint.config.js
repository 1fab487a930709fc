// The web page's scripts against the oldest engines on the factory's screens: LG webOS 4 runs Chromium 53,
// Samsung Tizen 2017-19 runs 47 to 63 (the page's own reload script leaves room for the oldest), and
// Firefox ESR. Syntax is held to what Chrome 53 parses (ES2016: no async functions, no object spread), the
// built-ins to ES2016 (es-x: Promise.prototype.finally and the like), and the browser's own APIs to the
// targets below (compat: AbortController, ResizeObserver and the like).
'use strict';
const compat = require('eslint-plugin-compat');
const esx = require('eslint-plugin-es-x');

// An array's filter, map and forEach are not the iterator helpers of ES2025, which aggressive mode takes them for.
const iteradores = {};
Object.keys(esx.rules).filter(function (nome) { return nome.indexOf('no-iterator-prototype-') === 0; })
    .forEach(function (nome) { iteradores['es-x/' + nome] = 'off'; });
// Chrome 54 and later: ChildNode/ParentNode's append, prepend, before, after, replaceWith (54), toggleAttribute
// (69), replaceChildren (86).
const domNovos = ['append', 'prepend', 'before', 'after', 'replaceWith', 'toggleAttribute', 'replaceChildren'];

module.exports = [
    {
        files: ['**/*.js'],
        languageOptions: {
            ecmaVersion: 2016,
            sourceType: 'script',
            globals: { window: 'readonly', document: 'readonly', location: 'readonly', navigator: 'readonly',
                fetch: 'readonly', setTimeout: 'readonly', clearTimeout: 'readonly', setInterval: 'readonly',
                getComputedStyle: 'readonly', sessionStorage: 'readonly', URLSearchParams: 'readonly',
                AbortController: 'readonly', addEventListener: 'readonly', Promise: 'readonly' }
        },
        plugins: { compat: compat, 'es-x': esx },
        // aggressive: a method call on a value of unknown type counts (x.finally() is taken for Promise's).
        settings: { browsers: ['chrome >= 53', 'firefox esr'], polyfills: [], 'es-x': { aggressive: true } },
        rules: Object.assign({}, esx.configs['flat/restrict-to-es2016'].rules, iteradores, {
            'compat/compat': 'error',
            'no-undef': 'error',
            // Methods of elements that compat cannot see on a value of unknown type.
            'no-restricted-properties': ['error'].concat(domNovos.map(function (nome) {
                return { property: nome, message: nome + ' is newer than Chrome 53' };
            }))
        })
    }
];
