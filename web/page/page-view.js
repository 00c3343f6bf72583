// The size of the page's screen (web/page/page.js uses it), and the picture
// the browser scales to it. `state` is the page's state for tests: `scale`
// and `factor` are set here.
import { keep, kept } from './page-settings.js';

export function screenView(state) {
  const width = 640;
  const height = 480;
  const screen = document.getElementById('screen');
  const view = document.getElementById('view');
  const viewContext = view.getContext('2d', { alpha: false });
  const frame = document.getElementById('frame');
  const wholeSwitch = document.getElementById('whole');
  let drawn = false; // the screen holds a picture of the program's

  // ---- the size: the largest 4:3 size that fits above the lines under the
  // screen (as they wrap in this width), or beside them where the page sets
  // them beside it (a phone held sideways); with "whole pixels", the largest
  // whole factor. At a whole factor the screen is shown as drawn; between
  // them it is drawn at a whole factor near the size and scaled smoothly by
  // the browser, so that every pixel row and column stays in sight, none
  // thicker than the others: below 2 at the next factor, scaled down (a
  // pixel one or two of the view's), above at the one below, scaled up by
  // less than half (a pixel's few rows more, spread evenly). On a screen of
  // two device pixels a CSS pixel or more it is always drawn at the next
  // factor and only ever scaled down: a device pixel is too small for a
  // pixel's rows to show uneven, and a picture stretched over them is soft.
  //
  // The room the lines take: under the screen their heights, beside it the
  // width of their column.
  function room() {
    const edge = frame.getBoundingClientRect().right;
    let under = 0;
    let beside = 0;
    for (const line of frame.parentElement.children) {
      if (line !== frame && !line.hidden) {
        const style = getComputedStyle(line);
        if (style.position !== 'absolute' && style.display !== 'none') {
          const box = line.getBoundingClientRect();
          if (box.left >= edge - 0.5) {
            beside = Math.max(beside, box.right + parseFloat(style.marginRight) - edge);
          } else {
            under += box.height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
          }
        }
      }
    }
    return { under: Math.ceil(under), beside: Math.ceil(beside) };
  }

  function drawView(left, top, w, h) {
    const k = state.factor;
    viewContext.drawImage(screen, left, top, w, h, left * k, top * k, w * k, h * k);
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const lines = room();
    const w = Math.max(1, document.documentElement.clientWidth - lines.beside) * ratio;
    const h = Math.max(1, document.documentElement.clientHeight - lines.under) * ratio;
    let scale = Math.min(w / width, h / height);
    if (wholeSwitch.checked && scale >= 1) {
      scale = Math.floor(scale);
    }
    // A factor a hair from a whole one is that one.
    if (Math.abs(scale - Math.round(scale)) < 1e-6) {
      scale = Math.round(scale);
    }
    const factor = scale >= 2 && ratio < 2 ? Math.floor(scale) : Math.max(1, Math.ceil(scale));
    state.scale = scale;
    frame.style.width = Math.floor(width * scale) / ratio + 'px';
    frame.style.height = Math.floor(height * scale) / ratio + 'px';
    frame.classList.toggle('whole', Number.isInteger(scale));
    if (factor !== state.factor || view.width !== width * factor) {
      state.factor = factor;
      view.width = width * factor;
      view.height = height * factor;
      viewContext.imageSmoothingEnabled = false;
      if (drawn) {
        drawView(0, 0, width, height);
      }
    }
  }

  // The part (left, top, w, h) of the screen drawn anew.
  function draw(left, top, w, h) {
    drawView(left, top, w, h);
    drawn = true;
  }

  wholeSwitch.checked = kept('organclock.wholePixels');
  wholeSwitch.addEventListener('change', function () {
    fit();
    keep('organclock.wholePixels', wholeSwitch.checked);
  });
  window.addEventListener('resize', fit);

  return { fit, draw };
}
