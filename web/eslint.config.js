// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ESLint over the page's scripts and the node programs that build and test
// it. The page's scripts run in the oldest browsers of .browserslistrc as
// they are written (nothing lowers them): they are parsed as ES2018, and
// eslint-plugin-compat finds any browser API those browsers lack.
'use strict';

const js = require('@eslint/js');
const compat = require('eslint-plugin-compat');
const globals = require('globals');

module.exports = [
    { ignores: ['node_modules/'] },
    js.configs.recommended,
    {
        rules: {
            // The page's policy lets 'unsafe-eval' compile the module in
            // Safari 13-15; no script of ours turns text into code.
            'no-eval': 'error',
            'no-implied-eval': 'error',
            'no-new-func': 'error',
            'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
        },
    },
    {
        files: ['page/**/*.js', 'floor/**/*.js'],
        plugins: { compat },
        languageOptions: {
            ecmaVersion: 2018,
            sourceType: 'script',
            globals: {
                ...globals.browser,
                // core.js is also loaded by node's require() in the tests and the build.
                module: 'readonly',
                // ES2020 by name, yet in every browser of the floor (Chrome 71, Firefox 65, Safari 12.1).
                globalThis: 'readonly',
                // The chart library and the module, inlined before app.js by build.js.
                uPlot: 'readonly',
                ZarvelCore: 'readonly',
                ZarvelModule: 'readonly',
                ZarvelTarget: 'readonly',
                // The page's parts, each inlined before app.js by build.js.
                ZarvelSlices: 'readonly',
                ZarvelForm: 'readonly',
                ZarvelChart: 'readonly',
                ZarvelComparison: 'readonly',
                ZarvelTable: 'readonly',
                ZarvelCsv: 'readonly',
                ZarvelConvergence: 'readonly',
                ZarvelLink: 'readonly',
                ZarvelTeacher: 'readonly',
                ZarvelSteps: 'readonly',
            },
        },
        settings: {
            // The copy to the clipboard is tried inside try/catch: where the
            // browser has no navigator.clipboard (Safari 13.0) the catch says
            // so on the page, and nothing else depends on it.
            polyfills: ['navigator.clipboard'],
            // The plugin takes a call under any if for a feature test; every call counts.
            ignoreConditionalChecks: true,
        },
        rules: { 'compat/compat': 'error' },
    },
    {
        files: ['build.js', 'eslint.config.js', 'tests/**/*.js', 'bench/**/*.js'],
        languageOptions: {
            ecmaVersion: 'latest',
            sourceType: 'commonjs',
            // The tests' callbacks run in the page as well.
            globals: { ...globals.node, ...globals.browser },
        },
        // A sliced call is driven to its end by a loop with no body.
        rules: { 'no-empty': 'off' },
    },
];
