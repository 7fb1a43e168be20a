import { defineConfig } from 'vite';

// Built into dist/, which `tarmac serve` serves; relative asset paths keep it movable.
export default defineConfig({
  base: './',
  build: { outDir: 'dist', emptyOutDir: true, chunkSizeWarningLimit: 1000 },
});
