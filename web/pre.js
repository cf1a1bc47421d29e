// The page's side of the program: the address gives the command line and environment, files it
// names are fetched before main, the data folder lives in IndexedDB, and the end is shown in the
// page for whoever drives the browser.
(function () {
  var DATA = "/data";
  var PAGE_FILES = "/page"; // where files named by the address are put
  // Options whose value is a file the page fetches for the program.
  var FETCHED = { "--scenario": true };

  var query = new URLSearchParams(window.location.search);
  var args = [];
  var env = {};
  var fetches = [];
  var reportPath = null;
  query.forEach(function (value, key) {
    if (key === "arg") {
      var before = args.length ? args[args.length - 1] : null;
      if (FETCHED[before] && value.charAt(0) !== "/") {
        var local = PAGE_FILES + "/" + value.replace(/^(\.\/)+/, "");
        fetches.push({ url: value, path: local });
        value = local;
      }
      if (before === "--report")
        reportPath = value;
      args.push(value);
    } else if (key.indexOf("env.") === 0 && key.length > 4) {
      env[key.slice(4)] = value;
    }
  });
  Module["arguments"] = args;

  function parentOf(path) {
    var slash = path.lastIndexOf("/");
    return slash > 0 ? path.slice(0, slash) : "/";
  }
  function absolute(path) {
    return path.charAt(0) === "/" ? path : FS.cwd().replace(/\/$/, "") + "/" + path;
  }

  // Writes to IndexedDB one after another; a request during a write runs once more after it, so
  // the store always ends with the folder as the last completed save left it.
  var storing = false;
  var storeAgain = false;
  var whenStored = [];
  function store() {
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    FS.syncfs(false, function (err) {
      storing = false;
      if (err)
        console.error("mindloom: could not keep the data folder: " + err);
      if (storeAgain) {
        storeAgain = false;
        store();
        return;
      }
      var waiting = whenStored.splice(0);
      waiting.forEach(function (f) { f(); });
    });
  }
  function afterStored(f) {
    if (storing)
      whenStored.push(f);
    else
      f();
  }
  Module["storeDataFolder"] = store;

  // Two pages of the game would each store over the other's progress, as two programs on one
  // data folder would: the folder is held for the page's life, and a second page waits for it.
  function whileAlone(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    var held = false;
    var notice = setTimeout(function () {
      if (held)
        return;
      var el = document.getElementById("loading");
      if (el)
        el.textContent = "Mindloom is already open in another tab";
      console.warn("mindloom: waiting for the game open in another tab to close");
    }, 1000);
    navigator.locks.request("mindloom-data-folder", function () {
      held = true;
      clearTimeout(notice);
      start();
      return new Promise(function () {}); // released when the page goes
    });
  }

  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    Object.keys(env).forEach(function (name) { ENV[name] = env[name]; });
    FS.mkdirTree(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("mindloom-data");
    whileAlone(function () {
      FS.syncfs(true, function (err) {
        if (err)
          console.error("mindloom: could not load the data folder: " + err);
        removeRunDependency("mindloom-data");
      });
    });
    if (reportPath)
      FS.mkdirTree(parentOf(absolute(reportPath)));
    fetches.forEach(function (f) {
      var dep = "mindloom-file " + f.url;
      addRunDependency(dep);
      fetch(f.url, { cache: "no-store" })
        .then(function (r) {
          if (!r.ok)
            throw new Error("HTTP " + r.status);
          return r.arrayBuffer();
        })
        .then(function (bytes) {
          FS.mkdirTree(parentOf(f.path));
          FS.writeFile(f.path, new Uint8Array(bytes));
        })
        .catch(function (e) {
          // The program reports the missing file itself.
          console.error("mindloom: could not fetch " + f.url + ": " + e);
        })
        .then(function () { removeRunDependency(dep); });
    });
  });

  var ended = false;
  function end(status) {
    if (ended)
      return;
    ended = true;
    afterStored(function () {
      var report = null;
      if (reportPath) {
        try {
          report = JSON.parse(FS.readFile(absolute(reportPath), { encoding: "utf8" }));
        } catch (e) {
          report = null;
        }
      }
      var json = JSON.stringify({ status: status, report: report });
      var pre = document.createElement("pre");
      pre.id = "mindloom-result";
      pre.textContent = json;
      document.body.appendChild(pre);
      console.log("mindloom-result: " + json);
    });
  }
  Module["onProgramEnd"] = end;
  Module["onFirstFrame"] = function () {
    if (window.mindloomFirstFrame !== undefined)
      return;
    window.mindloomFirstFrame = performance.now();
    var loading = document.getElementById("loading");
    if (loading)
      loading.remove();
    console.log("mindloom-first-frame: " + window.mindloomFirstFrame);
  };
  Module["postRun"] = [].concat(Module["postRun"] || [], function () {
    // main came back without handing its frames to the browser: it has ended.
    if (!Module["programLooping"])
      end(EXITSTATUS);
  });
  Module["onAbort"] = function (what) {
    console.error("mindloom: stopped: " + what);
    var el = document.getElementById("loading");
    if (el)
      el.textContent = "Mindloom stopped; reload the page to play again";
    end(134);
  };
})();
