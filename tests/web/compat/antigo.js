// Loaded before the page, this makes a current browser an old television's (LG webOS 4: Chromium 53): what
// came after it is taken away, so the page's numbers show only if it does without them.
(function () {
    'use strict';
    function tirar(dono, nomes) {
        if (!dono) return;
        nomes.forEach(function (nome) { delete dono[nome]; });
    }
    // Chrome 54 and later.
    tirar(window, ['AbortController', 'AbortSignal', 'PointerEvent', 'ResizeObserver', 'globalThis',
        'queueMicrotask', 'structuredClone', 'ReportingObserver']);
    tirar(Promise.prototype, ['finally']);
    tirar(Promise, ['allSettled', 'any']);
    tirar(Object, ['entries', 'values', 'fromEntries', 'getOwnPropertyDescriptors', 'hasOwn']);
    tirar(String.prototype, ['padStart', 'padEnd', 'trimStart', 'trimEnd', 'matchAll', 'replaceAll', 'at']);
    tirar(Array.prototype, ['flat', 'flatMap', 'at', 'findLast', 'findLastIndex', 'toSorted']);
    [window.Element, window.Document, window.DocumentFragment, window.CharacterData, window.DocumentType]
        .forEach(function (tipo) {
            if (tipo) tirar(tipo.prototype, ['replaceChildren', 'append', 'prepend', 'before', 'after',
                'replaceWith', 'toggleAttribute']);
        });
    if (window.Intl) tirar(window.Intl, ['PluralRules', 'RelativeTimeFormat', 'ListFormat', 'Segmenter']);
    window.varquelinMotorAntigo = true;
})();
