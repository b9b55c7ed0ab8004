// The analysis chart, drawn in a canvas as the desktop draws it, by the game's own chart table
// (its colours, fonts, the bars' width, the marks' lines) and with the axes the game computes:
// its title, a bar for each value, the value axis, and above each bar a mark with the bar's
// index joined to it by a short line.
'use strict';

window.kelvarnChart = (function () {
  function font(style, px) { return px + 'px "' + style.font + '", "Liberation Sans", sans-serif'; }

  // Draws the chart into `canvas` at `width` x `height` CSS pixels, `ratio` device pixels each:
  // `style` is how the game draws its chart, `chart` its title lines, points and the axes the
  // game gives for them ([low, high, step] of the values, [low, high] of the indexes).
  function draw(canvas, width, height, ratio, style, chart) {
    const { title, points } = chart;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    const g = canvas.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = '#000';
    g.fillRect(0, 0, width, height);

    // The title, one line each, centred at the top.
    g.fillStyle = style.text;
    g.font = font(style, style.titlePixels);
    g.textAlign = 'center';
    g.textBaseline = 'top';
    let y = 8;
    for (const line of title) { g.fillText(line, width / 2, y); y += 16; }

    const ys = points.map((p) => p[1]);
    const xs = points.map((p) => p[0]);
    const [low, high, step] = chart.axis;
    const [xLow, xHigh] = chart.index;
    const n = ys.length;

    // The plot area: room for the value labels at the left and the index labels below.
    g.font = font(style, style.labelPixels);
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
      g.strokeStyle = style.grid;
      g.beginPath(); g.moveTo(plot.left, yy); g.lineTo(plot.right, yy); g.stroke();
      g.fillStyle = style.text;
      g.fillText(String(+v.toFixed(6)), plot.left - 6, yy);
    }
    g.strokeStyle = style.axisLine;
    g.beginPath();
    g.moveTo(Math.round(plot.left) + 0.5, plot.top);
    g.lineTo(Math.round(plot.left) + 0.5, plot.bottom);
    g.moveTo(plot.left, Math.round(plot.bottom) + 0.5);
    g.lineTo(plot.right, Math.round(plot.bottom) + 0.5);
    g.stroke();
    g.textAlign = 'center';
    g.textBaseline = 'top';
    g.fillStyle = style.text;
    for (let i = 0; i < n; ++i) g.fillText(String(i), px(i), plot.bottom + 6);

    // The bars.
    g.fillStyle = style.bar;
    for (let i = 0; i < n; ++i) {
      const x0 = px(i - style.barWidth / 2), x1 = px(i + style.barWidth / 2);
      const top = py(Math.max(0, ys[i])), bottom = py(Math.min(0, ys[i]));
      g.fillRect(x0, top, x1 - x0, bottom - top);
    }

    // The marks: the bar's index above it, on a line 8 pixels long.
    g.font = font(style, style.labelPixels);
    g.textBaseline = 'middle';
    for (let i = 0; i < n; ++i) {
      const x = Math.round(px(i)) + 0.5;
      const top = Math.round(py(ys[i]));
      g.strokeStyle = style.connector;
      g.beginPath(); g.moveTo(x, top); g.lineTo(x, top - style.connectorLength); g.stroke();
      const text = String(xs[i]);
      const w = g.measureText(text).width + 6, h = 13 + 2;
      const bx = Math.round(x - w / 2) + 0.5, by = top - style.connectorLength - h + 0.5;
      g.fillStyle = style.markFill;
      g.fillRect(bx, by, w, h);
      g.strokeStyle = '#000';
      g.strokeRect(bx, by, w, h);
      g.fillStyle = '#000';
      g.fillText(text, x, by + h / 2);
    }
  }

  return { draw };
})();
