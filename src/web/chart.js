// The analysis chart, drawn in a canvas as the desktop draws it: its title, a green bar for each
// value, a value axis with a step of 1, 2 or 5 times a power of ten, and above each bar a mark
// with the bar's index joined to it by a line 8 pixels long.
'use strict';

window.kelvarnChart = (function () {
  const barColour = 'rgb(0,128,0)';
  const connectorColour = 'rgb(0,128,64)';
  const textColour = 'rgb(0,160,0)';
  const markFill = 'rgb(255,255,225)';
  const barWidth = 0.5;       // of the space of one point
  const markRoom = 0.15;      // of the value range, free above the highest bar
  const connectorLength = 8;

  function valueStep(span) {
    if (span <= 0) return 1;
    const step = Math.pow(10, Math.floor(Math.log10(span / 10)));
    for (const factor of [1, 2, 5, 10]) if (span / (step * factor) <= 10) return step * factor;
    return step * 10;
  }

  function font(px) { return px + 'px "Arial", "Liberation Sans", sans-serif'; }

  // Draws the chart into `canvas` at `width` x `height` CSS pixels, `ratio` device pixels each.
  function draw(canvas, width, height, ratio, title, points) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    const g = canvas.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = '#000';
    g.fillRect(0, 0, width, height);

    // The title, one line each, centred at the top.
    g.fillStyle = textColour;
    g.font = font(13);
    g.textAlign = 'center';
    g.textBaseline = 'top';
    let y = 8;
    for (const line of title) { g.fillText(line, width / 2, y); y += 16; }

    const ys = points.map((p) => p[1]);
    const xs = points.map((p) => p[0]);
    let low = 0, high = 0;
    for (const v of ys) { low = Math.min(low, v); high = Math.max(high, v); }
    if (high === low) high = low + 1;
    high += (high - low) * markRoom;
    const step = valueStep(high - low);
    high = Math.ceil(high / step) * step;
    const n = ys.length;
    const margin = n > 0 ? barWidth / 2 : 0.5;
    const xLow = -margin, xHigh = Math.max(0, n - 1) + margin;

    // The plot area: room for the value labels at the left and the index labels below.
    g.font = font(11);
    let labelWidth = 0;
    for (let v = low; v <= high + step / 2; v += step)
      labelWidth = Math.max(labelWidth, g.measureText(String(+v.toFixed(6))).width);
    const plot = { left: 12 + labelWidth + 6, top: y + 8, right: width - 12, bottom: height - 28 };
    const px = (x) => plot.left + (x - xLow) / (xHigh - xLow) * (plot.right - plot.left);
    const py = (v) => plot.bottom - (v - low) / (high - low) * (plot.bottom - plot.top);

    // Grid and value axis.
    g.lineWidth = 1;
    g.textAlign = 'right';
    g.textBaseline = 'middle';
    for (let v = low; v <= high + step / 2; v += step) {
      const yy = Math.round(py(v)) + 0.5;
      g.strokeStyle = 'rgb(48,48,48)';
      g.beginPath(); g.moveTo(plot.left, yy); g.lineTo(plot.right, yy); g.stroke();
      g.fillStyle = textColour;
      g.fillText(String(+v.toFixed(6)), plot.left - 6, yy);
    }
    g.strokeStyle = 'rgb(128,128,128)';
    g.beginPath();
    g.moveTo(Math.round(plot.left) + 0.5, plot.top);
    g.lineTo(Math.round(plot.left) + 0.5, plot.bottom);
    g.moveTo(plot.left, Math.round(plot.bottom) + 0.5);
    g.lineTo(plot.right, Math.round(plot.bottom) + 0.5);
    g.stroke();
    g.textAlign = 'center';
    g.textBaseline = 'top';
    g.fillStyle = textColour;
    for (let i = 0; i < n; ++i) g.fillText(String(i), px(i), plot.bottom + 6);

    // The bars.
    g.fillStyle = barColour;
    for (let i = 0; i < n; ++i) {
      const x0 = px(i - barWidth / 2), x1 = px(i + barWidth / 2);
      const top = py(Math.max(0, ys[i])), bottom = py(Math.min(0, ys[i]));
      g.fillRect(x0, top, x1 - x0, bottom - top);
    }

    // The marks: the bar's index above it, on a line 8 pixels long.
    g.font = font(11);
    g.textBaseline = 'middle';
    for (let i = 0; i < n; ++i) {
      const x = Math.round(px(i)) + 0.5;
      const top = Math.round(py(ys[i]));
      g.strokeStyle = connectorColour;
      g.beginPath(); g.moveTo(x, top); g.lineTo(x, top - connectorLength); g.stroke();
      const text = String(xs[i]);
      const w = g.measureText(text).width + 6, h = 13 + 2;
      const bx = Math.round(x - w / 2) + 0.5, by = top - connectorLength - h + 0.5;
      g.fillStyle = markFill;
      g.fillRect(bx, by, w, h);
      g.strokeStyle = '#000';
      g.strokeRect(bx, by, w, h);
      g.fillStyle = '#000';
      g.fillText(text, x, by + h / 2);
    }
  }

  return { draw, valueStep };
})();
