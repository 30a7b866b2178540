<?xml version="1.0" encoding="UTF-8"?>
<!-- The help window ("window_help"): a small dark note with "Look here!"
     standing above the point it shows (the window's origin is placed on the
     anchor object), and the arrow of its anchor between: "arrow_d" straight
     down with its tip on the point, "arrow_lt" and "arrow_rt" down to the
     left and to the right from under the note's lower corners, their tips
     99 units to the side of the point and 15 above it. The code shows one
     arrow at a time. The note is small and stands clear of the point, so
     what it shows stays in sight and can be clicked. -->
<resources>
	<resource name="window_help" type="scene_resource">
		<geometry name="note" model="help_note" local="1 0 0 0 1 0 0 0 1 0 52 0">
			<text name="text" model="help_text_area" text_id="help_look_here" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 -88 12 -1"/>
		</geometry>
		<geometry name="arrow_d" model="help_arrow_d" visible="0" local="1 0 0 0 1 0 0 0 1 0 2 -2"/>
		<geometry name="arrow_lt" model="help_arrow_lt" visible="0" local="1 0 0 0 1 0 0 0 1 -84 6 -2"/>
		<geometry name="arrow_rt" model="help_arrow_rt" visible="0" local="1 0 0 0 1 0 0 0 1 84 6 -2"/>
	</resource>
</resources>
