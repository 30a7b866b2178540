<?xml version="1.0" encoding="UTF-8"?>
<!-- The help window ("window_help"): a note pinned above the object it
     points at (the window's origin is placed on the object) with the arrow
     of its anchor: "arrow_d" straight down, "arrow_lt" down to the left,
     "arrow_rt" down to the right. The code shows one arrow at a time. -->
<resources>
	<resource name="window_help" type="scene_resource">
		<geometry name="note" model="help_note" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<text name="text" model="help_text_area" text_id="help_look_here" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 -150 62 -1"/>
		</geometry>
		<geometry name="arrow_d" model="help_arrow_d" visible="0" local="1 0 0 0 1 0 0 0 1 0 -4 -2"/>
		<geometry name="arrow_lt" model="help_arrow_lt" visible="0" local="1 0 0 0 1 0 0 0 1 -150 -4 -2"/>
		<geometry name="arrow_rt" model="help_arrow_rt" visible="0" local="1 0 0 0 1 0 0 0 1 150 -4 -2"/>
	</resource>
</resources>
