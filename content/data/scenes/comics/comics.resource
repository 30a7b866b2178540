<?xml version="1.0" encoding="UTF-8"?>
<!-- The intro comics ("comics_intro"): the story's start in three parts of
     three seconds, one picture with its caption each. "root" tells the
     screen the number of parts; the clip "show" plays the whole story (each
     picture fades in at its part's start), and a click skips to the next
     part. The prompt to continue is added by the code under "root", at the
     bottom of the screen. -->
<resources>
	<resource name="comics_intro" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<object name="root" parts="3" local="1 0 0 0 1 0 0 0 1 0 20 0">
			<geometry name="part1" model="comics_house" motion="comics_part1" local="1 0 0 0 1 0 0 0 1 37 260 -1">
				<add_motion name="show" first="0" last="9" length="9"/>
				<text name="caption" model="comics_caption_area" text_id="comics_intro_1" font_id="2" alignment="ct"
				      local="1 0 0 0 1 0 0 0 1 0 -130 -1"/>
			</geometry>
			<geometry name="part2" model="comics_clock" motion="comics_part2" local="1 0 0 0 1 0 0 0 1 362 260 -1">
				<add_motion name="show" first="0" last="9" length="9"/>
				<text name="caption" model="comics_caption_area" text_id="comics_intro_2" font_id="2" alignment="ct"
				      local="1 0 0 0 1 0 0 0 1 0 -130 -1"/>
			</geometry>
			<geometry name="part3" model="comics_workbench" motion="comics_part3" local="1 0 0 0 1 0 0 0 1 687 260 -1">
				<add_motion name="show" first="0" last="9" length="9"/>
				<text name="caption" model="comics_caption_area" text_id="comics_intro_3" font_id="2" alignment="ct"
				      local="1 0 0 0 1 0 0 0 1 0 -130 -1"/>
			</geometry>
		</object>
	</resource>
</resources>
