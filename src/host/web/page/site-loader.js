// Loading the site: its manifest (pxavu-site.json: the collection's title,
// list file and content key, and the size of every file), the program (its
// WebAssembly compiled as it arrives) and the data files, all fetched at once
// with their progress in bytes; then the program's scripts, which find those
// bytes already there.

const DataFiles = ["pxavu-font.data", "pxavu.data"];
const Scripts = ["pxavu-font.js", "pxavu-data.js", "pxavu.js"];

const megabytes = (bytes) => (bytes / 1048576).toFixed(bytes < 10485760 ? 1 : 0) + " MB";

// The manifest, always as the server has it now (never a cached copy).
async function fetchManifest() {
  try {
    const response = await fetch("pxavu-site.json", { cache: "no-cache" });
    return response.ok ? await response.json() : null;
  } catch (error) {
    return null;
  }
}

// The response's body as it comes, each chunk counted.
function counted(response, count) {
  const reader = response.body.getReader();
  const body = new ReadableStream({
    async pull(controller) {
      const chunk = await reader.read();
      if (chunk.done) return controller.close();
      count(chunk.value.length);
      controller.enqueue(chunk.value);
    },
  });
  return new Response(body, { headers: response.headers });
}

function runScript(name) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = name;
    script.onload = resolve;
    script.onerror = () => reject(new Error("cannot load " + name));
    document.body.appendChild(script);
  });
}

// Starts every download; returns { manifest, run(module) }: the manifest's
// promise, and the start of the program with module's hooks (print,
// printErr), which resolves once it runs. A data file the site lacks is
// left out (a site without a collection).
export function startLoading(note) {
  let loaded = 0, total = 0;
  const progress = (bytes) => {
    loaded += bytes;
    note("Loading " + megabytes(loaded) + (total ? " of " + megabytes(total) : "") + "…");
  };
  const manifest = fetchManifest().then((found) => {
    const sizes = (found && found.files) || {};
    total = ["pxavu.wasm", ...DataFiles].reduce((sum, name) => sum + (sizes[name] || 0), 0);
    return found;
  });
  const arrived = (name) => fetch(name).then((response) => {
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    return counted(response, progress);
  });
  // A server that does not serve it as application/wasm gets it read whole.
  const compiled = WebAssembly.compileStreaming(arrived("pxavu.wasm"))
    .catch(() => fetch("pxavu.wasm").then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  const data = DataFiles.map((name) => arrived(name).then((r) => r.arrayBuffer()).catch(() => null));

  async function run(module) {
    const [wasm, ...buffers] = await Promise.all([compiled, ...data]);
    const kept = Object.fromEntries(DataFiles.map((name, i) => [name, buffers[i]]));
    const running = new Promise((resolve) => { module.onRuntimeInitialized = resolve; });
    window.Module = Object.assign(module, {
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
        return {};
      },
      getPreloadedPackage(name) {
        const buffer = kept[name];
        delete kept[name];
        return buffer;
      },
    });
    for (const name of Scripts) {
      if (name !== "pxavu-data.js" || kept["pxavu.data"]) await runScript(name);
    }
    await running;
  }
  return { manifest, run };
}
